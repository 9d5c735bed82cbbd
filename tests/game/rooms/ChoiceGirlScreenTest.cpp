// The character-choice screen over the carousel, as the player uses it: the icon strip and its
// arrows, the choose button, and the tutorial's steps through it.
#include "game/core/CoreMessages.h"
#include "game/rooms/ChoiceGirlScreen.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/rooms/LocationRoom.h"
#include "tests/game/rooms/RoomsFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Plays the character-choice screen together with a real room and carousel on one canvas and bus.
// An icon tap sends a move request, the carousel in `room` answers with the character it brought
// forward or with a blocked one, and the highlight and choose button follow. Tests start with Open
// and read the traffic through Sent, which hands over the messages recorded since its last call.
// Timed parts run on loop.Advance.
class ChoiceGirlScreenTest : public RoomsTest {
 protected:
  ChoiceGirlScreenTest() {
    tutorialProvider.CompleteTutorial(TutorialType::Greeting);
    room.Construct(tutorialProvider, settings);
    room.girlsSelector.Construct(npcController, settings, swipes);
    // As loading makes a screen.
    screen.Construct(npcController, settings);
    screen.Awake();
    screen.Hide();
    screen.Start();
  }

  // The room switches before the screen shows, and the closing Sent drops what opening sent, so a
  // test sees just its own messages.
  void Open() {
    bus.Publish(RoomStatusChangeRequest{RoomType::ChoiceGirl});
    bus.Publish(ChangeScreenMessage{ScreenId::ChoiceGirl, true});
    Sent();
  }
  // The leading `::` picks the free helper; a bare Tap would find this member, which hides it.
  void Tap(const std::string& name) { ::Tap(canvas, "ChoiceGirl//" + name); }

  // Indexes of the highlighted icons.
  std::vector<int> Highlighted() const {
    std::vector<int> lit;
    for (std::size_t i = 0; i < screen.iconGirlButtons.size(); ++i) {
      if (screen.iconGirlButtons[i]->backgroundImage.enabled) lit.push_back(static_cast<int>(i));
    }
    return lit;
  }

  LocationRoom room{canvas, bus, loop};
  ChoiceGirlScreen screen{canvas, bus, loop};
  ChoiceGirlButton& choose = screen.choiceGirlButton;
};

TEST_F(ChoiceGirlScreenTest, TheStripShowsTheCharactersThenEmptySlotsWithTheFirstHighlighted) {
  Open();
  ASSERT_EQ(screen.iconGirlButtons.size(), static_cast<std::size_t>(Figures));
  std::vector<std::string> icons;
  for (const auto& icon : screen.iconGirlButtons) icons.push_back(icon->iconImage.sprite.path);
  EXPECT_THAT(icons, ElementsAre("Art/Test/Ada_Icon.svg", "Art/Test/Bea_Icon.svg", "Art/Test/Cleo_Icon.svg",
                                 "Art/Test/EmptySlot.svg"));
  EXPECT_THAT(Highlighted(), ElementsAre(0));
  EXPECT_TRUE(choose.button.ActiveInHierarchy());
  EXPECT_EQ(choose.label.text, "Choose: Ada");
}

TEST_F(ChoiceGirlScreenTest, IconTapsMoveTheCarouselAndLockOrHideTheChooseButton) {
  Open();
  Tap("iconGirlButton_0");  // already in front
  EXPECT_THAT(Sent(), ElementsAre("MoveGirls 0"));

  Tap("iconGirlButton_2");
  EXPECT_THAT(Sent(), ElementsAre("MoveGirls 2", "ChoiceGirl 2 Cleo"));
  EXPECT_THAT(Highlighted(), ElementsAre(2));
  EXPECT_EQ(choose.label.text, "Choose: Cleo");
  // Cleo is locked: her button stays in view, dimmed and with a lock, whereas the empty slot
  // further down hides it.
  EXPECT_FALSE(choose.button.interactable);
  EXPECT_FLOAT_EQ(choose.backgroundImage.color.a, ChoiceGirlScreen::LockedChoiceAlpha);
  EXPECT_FLOAT_EQ(choose.backgroundOutlineImage.color.a, ChoiceGirlScreen::LockedChoiceAlpha);
  EXPECT_TRUE(choose.lockImage.active);

  screen.scrollRect.SetHorizontalNormalizedPosition(1);  // the last icon scrolls into view
  Tap("iconGirlButton_3");  // past the characters: the carousel still slides
  EXPECT_THAT(Sent(), ElementsAre("MoveGirls 3 blocked", "ChoiceBlockedGirl"));
  EXPECT_EQ(room.girlsSelector.currentHeroIndex, 3);
  EXPECT_FALSE(choose.button.ActiveInHierarchy());

  // Brings the first icon back into view so that the tap can land on it.
  screen.scrollRect.SetHorizontalNormalizedPosition(0);
  Tap("iconGirlButton_0");
  EXPECT_TRUE(choose.button.interactable);
  EXPECT_FLOAT_EQ(choose.backgroundImage.color.a, 1);
  EXPECT_FALSE(choose.lockImage.active);
  EXPECT_EQ(choose.label.text, "Choose: Ada");
}

TEST_F(ChoiceGirlScreenTest, ReopeningGivesTheIconsOneActionEach) {
  Open();
  Open();
  // An action left over from the first Open would show here as a second MoveGirls 1.
  Tap("iconGirlButton_1");
  EXPECT_THAT(Sent(), ElementsAre("MoveGirls 1", "ChoiceGirl 1 Bea"));
}

// Position runs from 0 at the left end to 1 at the right; an arrow is disabled just when the strip
// stands at its own end.
struct ArrowCase {
  float position;
  bool leftEnabled;
  bool rightEnabled;
};

TEST_F(ChoiceGirlScreenTest, TheArrowsScrollTheStripAndDimAtItsEnds) {
  Open();
  const float dim = ChoiceGirlScreen::DisabledArrowAlpha;
  EXPECT_FALSE(screen.leftArrowButton.interactable);
  EXPECT_FLOAT_EQ(screen.leftArrowImage.color.a, dim);
  // One tap moves the strip by a tenth of its range, here from 0 to 0.1, and
  // lastNormalizedPosition follows.
  Tap("rightArrowButton");
  EXPECT_FLOAT_EQ(screen.scrollRect.NormalizedPosition().x, 0.1f);
  EXPECT_FLOAT_EQ(screen.lastNormalizedPosition.x, 0.1f);

  // Exactly 1 and 0 disable an arrow, 0.95 does not. That row comes last because the taps after
  // the loop start from it.
  const ArrowCase cases[] = {{0.5f, true, true}, {1, true, false}, {0, false, true}, {0.95f, true, true}};
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.position);
    screen.scrollRect.SetHorizontalNormalizedPosition(c.position);
    EXPECT_EQ(screen.leftArrowButton.interactable, c.leftEnabled);
    EXPECT_EQ(screen.rightArrowButton.interactable, c.rightEnabled);
    EXPECT_FLOAT_EQ(screen.leftArrowImage.color.a, c.leftEnabled ? 1 : dim);
    EXPECT_FLOAT_EQ(screen.rightArrowImage.color.a, c.rightEnabled ? 1 : dim);
  }
  Tap("rightArrowButton");  // 0.95 + 0.1 stops at the end
  EXPECT_FLOAT_EQ(screen.scrollRect.NormalizedPosition().x, 1);
  EXPECT_FALSE(screen.rightArrowButton.interactable);
  Tap("leftArrowButton");
  EXPECT_FLOAT_EQ(screen.scrollRect.NormalizedPosition().x, 0.9f);

  Open();  // back to the start
  EXPECT_FLOAT_EQ(screen.scrollRect.NormalizedPosition().x, 0);
  EXPECT_FALSE(screen.leftArrowButton.interactable);
}

// The main screen answers EnableMainUI by asking for the main room; the choice asks for nothing
// itself (RoomsScenarioTest plays the whole round).
TEST_F(ChoiceGirlScreenTest, ChoosingHandsBackToTheMainScreenKeepingTheCharacter) {
  Open();
  Tap("choiceGirlButton");
  // The choice screen closes before the main one opens, and EnableMainUI comes last. No
  // RoomStatusChange appears here, unlike after the tutorial's choice below.
  EXPECT_THAT(Sent(), ElementsAre("ChangeScreen ChoiceGirl false", "ChangeScreen Main true", "EnableMainUI"));
  EXPECT_FALSE(screen.IsShown());
  EXPECT_EQ(npcController.GetCurrentCharacterId(), "Ada");
}

TEST_F(ChoiceGirlScreenTest, TheTutorialPointsAtTheIconsAndBlocksTapsUntilTheChoice) {
  Open();
  bus.Publish(TutorialEndMessage{TutorialType::Greeting});
  EXPECT_TRUE(screen.blockScreen.ActiveInHierarchy());
  EXPECT_THAT(Highlighted(), ElementsAre(2));
  const engine::Rect icon = screen.iconGirlButtons[1]->button.WorldRect();
  EXPECT_EQ(engine::ButtonAt(canvas, {icon.x + icon.w / 2, icon.y + icon.h / 2}), nullptr);  // covered

  // The show steps back after about 1 s and 2 s, so at 2.5 s the first icon is lit; the extra
  // second below passes the 3 s mark where the tutorial starts.
  loop.Advance(2.5);
  EXPECT_THAT(Highlighted(), ElementsAre(0));
  Sent();
  loop.Advance(1);
  EXPECT_THAT(Sent(), ElementsAre("TutorialStart ChooseGirl"));

  bus.Publish(TutorialEndMessage{TutorialType::ChooseGirl});
  EXPECT_FALSE(screen.blockScreen.active);
  // The end of ChooseGirl makes the choice without a tap: the whole hand-over to the main room
  // happens inside that one Publish.
  EXPECT_THAT(Sent(), ElementsAre("ChangeScreen ChoiceGirl false", "ChangeScreen Main true", "RoomStatusChange Main",
                                  "ChangeScreen Main true", "TutorialStart MainUpgradeButton", "ShowCharacter true"));
  EXPECT_TRUE(room.mainSceneRoom.active);
}

}  // namespace
