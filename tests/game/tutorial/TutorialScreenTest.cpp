// The overlay on a small scene: where the window and the hand go, which taps end a step, what an
// ending marks, announces and starts, and what a broken target does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Pointer.h"
#include "game/screens/TransformRegistrator.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialScreen.h"
#include "tests/game/screens/LocalizationFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A real TutorialScreen and TutorialProvider run over a canvas holding one registered panel with a
// button in it. Begin publishes a start message, the screen finds the step's record and places its
// window, and touches then go in through Pointer or Tap. What follows is read from two places:
// published, which keeps the order of messages and clicks, and the tutorial_ keys of the save.
// Tests change a step by editing its record in settings, and must do so before Begin.
constexpr engine::Vec2 kPanelCentre{700, 500};   // the registered panel: 400 x 200 at (500, 400)
// The button sits at (50, 120) inside the panel, so its corner is (500 + 50, 400 + 120) = (550,
// 520), and half its size more gives (600, 550).
constexpr engine::Vec2 kButtonCentre{600, 550};  // its okButton: 100 x 60 at (550, 520)

// By default a step completes only itself, leads to no other and can be ended through its window
// alone. The authored window position (200, 1500) lies far from the panel, so a window placed by
// the record can't be mistaken for one placed on a target.
TutorialData Step(TutorialType type, std::string parentKey, std::string childKey) {
  return {.tutorialType = type,
          .tutorialKey = "Tutorial." + std::string(ToString(type)),
          .dialaogueWindowPosition = {0, 300},
          .maskWindowPosition = {200, 1500},
          .maskSize = {160, 120},
          .nextTutorialType = TutorialType::None,
          .completeTutorials = {type},
          .parentKey = std::move(parentKey),
          .childKey = std::move(childKey),
          .isDialogueWindowActive = true,
          .isMaskActive = true,
          .isBackgroundActive = false};
}

class TutorialScreenTest : public LocalizationFixture {
 protected:
  TutorialScreenTest() {
    game.Stretch();
    panel.Place({0, 0}, {500, 400}, {400, 200});
    okButton.Place({0, 0}, {50, 120}, {100, 60});
    okButton.active = false;  // found all the same
    // Recorded so that a tap passing through the window to the button beneath would show up as an
    // extra line.
    _subscriptions += okButton.onClick.Add([this] { published.push_back("okButton clicked"); });
    _subscriptions += bus.Subscribe<TutorialStartMessage>([this](const TutorialStartMessage& m) {
      published.push_back("Start " + std::string(ToString(m.tutorialType)));
    });
    _subscriptions += bus.Subscribe<TutorialEndMessage>(
        [this](const TutorialEndMessage& m) { published.push_back("End " + std::string(ToString(m.tutorialType))); });
    // In the expected lists Click stands after the End and Start lines, since the step's whole
    // ending runs before the click is announced.
    _subscriptions +=
        bus.Subscribe<ButtonClickedMessage>([this](const ButtonClickedMessage&) { published.push_back("Click"); });
    // As loading makes a screen.
    screen.Construct(settings, provider);
    screen.Awake();
    screen.Hide();
    screen.Start();
  }

  void Begin(TutorialType type) {
    // The list is cleared again after publishing because the fixture's own subscription has just
    // recorded this Start. A Start line seen later therefore comes from one step leading to
    // another.
    published.clear();
    bus.Publish(TutorialStartMessage{type});
    published.clear();
  }
  // A finger at a canvas point, whatever lies there.
  void TouchAt(engine::Vec2 point) {
    engine::Pointer pointer(canvas);
    pointer.Down(point);
    pointer.Up(point);
  }
  static engine::Vec2 Centre(const engine::Node& node) {
    const engine::Rect rect = node.WorldRect();
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
  }
  std::vector<std::string> StoredSteps() const {
    std::vector<std::string> keys;
    // Other integers in the save are skipped. The value is kept in the text, so a flag stored with
    // something other than 1 would fail the comparison.
    for (const auto& [key, value] : UserStaticStorage::Current()->intValues) {
      if (key.starts_with("tutorial_")) keys.push_back(key + "=" + std::to_string(value));
    }
    return keys;
  }

  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  engine::Node& game = canvas.AddChild("Game");
  engine::Node& panel = game.AddChild("panel");
  engine::Button& okButton = panel.AddChild<engine::Button>("okButton");
  // Registered under the key Panel, while the node itself is named panel: a record's parentKey
  // refers to the key, and its childKey to a node name below it.
  TransformRegistrator registered{panel, "Panel"};
  GameSettings gameSettings;
  TutorialProvider provider{gameSettings, bus};
  // Tests reach the Greeting record as tutorialDatas[0], so it has to stay first. The last two
  // records have broken targets on purpose: an unregistered key, and a child the panel lacks.
  TutorialSettings settings{{
      Step(TutorialType::Greeting, "Panel", ""),
      Step(TutorialType::ChooseGirl, "Panel", "okButton"),
      Step(TutorialType::MainUpgradeButton, "", ""),
      Step(TutorialType::UpgradeScreen, "Nowhere", ""),
      Step(TutorialType::DialogueScreen, "Panel", "noSuchChild"),
  }};
  TutorialScreen screen{canvas, bus, loop};
  std::vector<std::string> published;

 private:
  engine::DisposableBag _subscriptions;
};

TEST_F(TutorialScreenTest, TheWindowAndTheHandGoOnTheStepsTarget) {
  const struct {
    TutorialType step;
    engine::Vec2 at;
  } cases[] = {
      {TutorialType::Greeting, kPanelCentre},          // the registered node
      {TutorialType::ChooseGirl, kButtonCentre},       // its descendant by name, hidden or not
      {TutorialType::MainUpgradeButton, {200, 1500}},  // no key: the authored position
  };
  // No step is ended between rows, so each Begin also has to move the window away from the
  // previous target.
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.step));
    Begin(c.step);
    EXPECT_TRUE(screen.IsShown());
    EXPECT_EQ(Centre(screen.mask), c.at);
    EXPECT_EQ(screen.mask.Size(), (engine::Vec2{160, 120}));
    EXPECT_EQ(screen.pointer.anchoredPosition, c.at);
    EXPECT_TRUE(screen.pointer.ActiveInHierarchy());
    EXPECT_TRUE(screen.dialogueObject.ActiveInHierarchy());
    EXPECT_EQ(screen.dialogueObject.anchoredPosition, (engine::Vec2{0, 300}));
    EXPECT_EQ(screen.localizeDialogueText.LocalizationKey(), "Tutorial." + std::string(ToString(c.step)));
  }
}

TEST_F(TutorialScreenTest, AStepWithoutARecordIsIgnored) {
  // GalleryBackButton is a real step that the fixture's settings leave out. The screen was hidden
  // in the constructor and has to stay so.
  Begin(TutorialType::GalleryBackButton);
  EXPECT_FALSE(screen.IsShown());
}

// With the background off the overlay still covers the game: only the window ends the step.
TEST_F(TutorialScreenTest, WithTheBackgroundOffOnlyTheWindowEndsTheStep) {
  // The fixture leaves the button inactive. It must be able to take a click here, or its silence
  // would prove nothing.
  okButton.active = true;
  Begin(TutorialType::ChooseGirl);
  // Turning the background off changes the shade's colour but does not remove the shade, which is
  // why touches still fail to reach the game.
  EXPECT_EQ(screen.backgroundButton.Find<engine::Image>("shadeTop")->color, screen.disableColor);
  EXPECT_EQ(engine::ButtonAt(canvas, {900, 1200}), nullptr);
  TouchAt({900, 1200});
  // The window is 160 wide, so it ends 80 from its centre, at x = 680. This touch at 690 misses it
  // by 10 and is still on the panel, which runs to 900.
  TouchAt({kButtonCentre.x + 90, kButtonCentre.y});  // just outside the window, on the panel
  EXPECT_THAT(published, IsEmpty());
  EXPECT_TRUE(screen.IsShown());

  Tap(canvas, "Tutorial/mask/maskButton");  // on the okButton, which the window covers
  // The absence of "okButton clicked" shows that the window kept the tap from the button under it.
  EXPECT_THAT(published, ElementsAre("End ChooseGirl", "Click"));
  EXPECT_FALSE(screen.IsShown());
  EXPECT_THAT(StoredSteps(), ElementsAre("tutorial_ChooseGirl_=1"));
}

TEST_F(TutorialScreenTest, EndingMarksItsListAnnouncesTheEndLetsReactionsRunThenStartsTheNext) {
  TutorialData& greeting = settings.tutorialDatas[0];
  greeting.isBackgroundActive = true;
  greeting.isMaskActive = false;
  // ChooseGirl is listed although Greeting is the step shown, so the marks must come from this
  // list and not from the step's own type.
  greeting.completeTutorials = {TutorialType::ChooseGirl, TutorialType::Greeting};
  greeting.nextTutorialType = TutorialType::MainUpgradeButton;
  // Records whether the overlay is still up when the end is announced. The plain "reaction"
  // expected below means it was hidden first, and its place before Start means that reactions run
  // before the next step begins.
  engine::Subscription reaction = bus.Subscribe<TutorialEndMessage>(
      [this](const TutorialEndMessage&) { published.push_back(screen.IsShown() ? "reaction: shown" : "reaction"); });

  Begin(TutorialType::Greeting);
  EXPECT_FALSE(screen.mask.ActiveInHierarchy());
  EXPECT_FALSE(screen.pointer.ActiveInHierarchy());
  EXPECT_EQ(screen.backgroundButton.Find<engine::Image>("shadeTop")->color, screen.activateColor);
  // The window is off for this step, so the touch can only end it through the background.
  TouchAt({900, 1800});
  EXPECT_THAT(published, ElementsAre("End Greeting", "reaction", "Start MainUpgradeButton", "Click"));
  EXPECT_THAT(StoredSteps(), ElementsAre("tutorial_ChooseGirl_=1", "tutorial_Greeting_=1"));
  // The next step shows at once, in its own window.
  EXPECT_TRUE(screen.IsShown());
  // MainUpgradeButton has no parentKey, so its window goes to the authored position and not to the
  // panel the greeting pointed at.
  EXPECT_EQ(Centre(screen.mask), (engine::Vec2{200, 1500}));
}

TEST_F(TutorialScreenTest, AStepThatCompletesNothingLeavesNoTraceAndShowsAgain) {
  settings.tutorialDatas[0].completeTutorials = {};
  // The second pass shows that the first ending left nothing behind that would keep the step from
  // showing.
  for (int time = 0; time < 2; ++time) {
    Begin(TutorialType::Greeting);
    ASSERT_TRUE(screen.IsShown());
    Tap(canvas, "Tutorial/mask/maskButton");
    EXPECT_THAT(published, ElementsAre("End Greeting", "Click"));
  }
  EXPECT_THAT(StoredSteps(), IsEmpty());
  EXPECT_FALSE(provider.IsTutorialShown(TutorialType::Greeting));
}

TEST_F(TutorialScreenTest, ANewStartReplacesTheStepShown) {
  Begin(TutorialType::ChooseGirl);
  settings.tutorialDatas[0].isBackgroundActive = true;
  settings.tutorialDatas[0].isMaskActive = false;
  Begin(TutorialType::Greeting);
  // The window was on for ChooseGirl, so the new record has to switch it off and not just leave it
  // as it was.
  EXPECT_FALSE(screen.mask.ActiveInHierarchy());
  TouchAt({900, 1800});
  EXPECT_THAT(published, ElementsAre("End Greeting", "Click"));
  // Only the step on show is marked: being replaced does not count as completing ChooseGirl.
  EXPECT_THAT(StoredSteps(), ElementsAre("tutorial_Greeting_=1"));
}

// Authored targets must exist; one that does not is logged and the step still shows and ends.
TEST_F(TutorialScreenTest, AMissingTargetIsLoggedAndTheWindowStaysWhereTheRecordSays) {
  const struct {
    TutorialType step;
    const char* logged;
  } cases[] = {
      {TutorialType::UpgradeScreen, "Key Nowhere not found"},
      {TutorialType::DialogueScreen, "Tutorial DialogueScreen: no noSuchChild under Panel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.step));
    // A new capture for each row, so the expected line must come from this step and not from the
    // one before.
    const engine::LogCapture log;
    Begin(c.step);
    EXPECT_TRUE(log.Contains(c.logged));
    // For DialogueScreen the panel is found and only the child is missing, yet the window does not
    // settle for the panel's centre (700, 500).
    EXPECT_EQ(Centre(screen.mask), (engine::Vec2{200, 1500}));
    Tap(canvas, "Tutorial/mask/maskButton");
    EXPECT_THAT(published, ElementsAre("End " + std::string(ToString(c.step)), "Click"));
  }
}

}  // namespace
