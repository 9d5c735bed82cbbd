// The achievement screen as the player uses it: a row per achievement in the provider's order in
// its look (in progress, ready, done), the rows following the wallet, and the collection: the
// bursts from the collect button (a picture per unit up to ten, none for the jackpot), each
// counter counting up over half a second from the moment its first picture lands, a reward of
// nothing counting at once, two rewards of one resource rolling on to the wallet's amount; the
// back button, and the landscape layout.
#include "game/achievements/AchievementScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/core/CoreMessages.h"
#include "game/screens/ScreenMessages.h"
#include "tests/game/achievements/AchievementFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = AchievementView::State;

constexpr double kLanding = 2.5;  // scatter 1 s, a pause of 0.5 s, flight 1 s

// A request to count a counter up, with the loop time at which it was published, so that tests can
// measure the delay from the tap.
struct CountUp {
  AchievementProgressShowRequest request;
  double time;
};

// Runs the real screen on a canvas with a hand-driven clock. A test prepares the records, points
// and wallet, opens the screen, taps through the canvas and advances the loop, then reads the
// labels and pictures. Requests to count up and screen changes are also recorded from the bus, in
// the order they arrive.
class AchievementScreenTest : public AchievementFixture {
 protected:
  AchievementScreenTest() {
    // Every resource gets an icon path made from its own name, such as Art/Icons/Money.svg, and
    // Flying relies on this to tell which reward a picture belongs to.
    for (const ResourceType type : {ResourceType::Money, ResourceType::Energy, ResourceType::Crystals,
                                    ResourceType::Jackpot, ResourceType::EventValue}) {
      gameSettings.resourcesRewardData.push_back({type, {"Art/Icons/" + std::string(ToString(type)) + ".svg"}});
    }
    // Only A has translations; the other achievements show their keys.
    Load({{"Achievements.csv", "key;English\nA.Caption;Alpha\nA.Description;The first one\n"}});
    _watch += bus.Subscribe<AchievementProgressShowRequest>(
        [this](const AchievementProgressShowRequest& m) { countUps.push_back({m, loop.Time()}); });
    _watch += bus.Subscribe<ChangeScreenMessage>([this](const ChangeScreenMessage& m) {
      messages.push_back("Screen " + std::string(ToString(m.screenId)) + (m.enabled ? " on" : " off"));
    });
    _watch += bus.Subscribe<EnableMainUIMessage>([this](const EnableMainUIMessage&) { messages.push_back("EnableMainUI"); });
  }

  // The provider over `records`, then the screen over it.
  void Open(AchievementSettings records) {
    // The provider has to come first, because OpenScreen dereferences it to construct the screen.
    // Tests that need points or a wallet amount before the screen appears call Make and OpenScreen
    // separately.
    Make(std::move(records));
    OpenScreen();
  }
  // The screen as loading makes it, over the provider made already, opened.
  void OpenScreen() {
    screen = std::make_unique<AchievementScreen>(canvas, bus, loop);
    screen->Construct(*provider, gameSettings, userData);
    screen->Awake();
    screen->Hide();
    screen->Start();
    // The screen is started hidden and then opened by a message on the bus. The messages gathered
    // so far are dropped, so a test sees only what its own actions cause.
    bus.Publish(ChangeScreenMessage{ScreenId::Achievement, true});
    messages.clear();
  }

  // Throws when there is no such row, so the reference returned is never null and a wrong name
  // fails with a clear message.
  AchievementView& Row(const std::string& name) {
    for (const auto& view : screen->views) {
      if (view->row.name == name) return *view;
    }
    throw std::out_of_range("no row " + name);
  }
  // Looks under the screen's own node and gives null when nothing matches, which Shown and Text
  // allow for.
  template <class T = engine::Node>
  T* Find(const std::string& path) {
    return canvas.Find<T>("Achievement//" + path);
  }
  // False for a missing node as well as for one that is inactive itself or through a parent.
  bool Shown(const std::string& path) {
    const engine::Node* node = Find(path);
    return node && node->ActiveInHierarchy();
  }
  std::string Text(const std::string& path) {
    const auto* text = Find<engine::Text>(path);
    return text ? text->text : "<none>";
  }
  void Collect(const std::string& name) { Tap(canvas, "Achievement//" + name + "/collectButton"); }
  // The pictures in flight, by picture.
  std::vector<std::string> Flying() {
    // Inactive children are skipped, so a picture that stays in the container after its flight is
    // not counted. The cast to a reference throws if the container ever holds something other than
    // an Image.
    std::vector<std::string> sprites;
    const engine::Node& container = screen->animationContainer;
    for (std::size_t i = 0; i < container.ChildCount(); ++i) {
      const auto& picture = dynamic_cast<const engine::Image&>(container.Child(i));
      if (picture.active) sprites.push_back(picture.sprite.path);
    }
    return sprites;
  }
  long Flying(const std::string& sprite) { return std::ranges::count(Flying(), sprite); }
  // Publishes the message directly, which gives points without the test calling the wallet;
  // RowsFollowTheWalletWhileOpen goes through the wallet instead.
  void Earn(ResourceType type, int count) { bus.Publish(ResourceEarnedMessage{type, count}); }
  void SetWallet(ResourceType type, int amount) { userData.Resources.Set(type, false, amount); }
  // The icon is looked up beside the counter's text, under the same parent.
  static float CounterIconScale(const engine::Text& counter) { return counter.Parent()->Find("icon")->scale; }
  static engine::Vec2 Centre(const engine::Node& node) {
    const engine::Rect rect = node.WorldRect();
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
  }

  // The clock comes before the loop that is built on it, and both come before the screen, which is
  // given the loop and is destroyed ahead of them.
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;  // outlives the screen on it
  GameSettings gameSettings;
  std::unique_ptr<AchievementScreen> screen;
  std::vector<CountUp> countUps;
  std::vector<std::string> messages;

 private:
  // Declared last, so it is destroyed before the loop and the vectors that the subscribed handlers
  // use.
  engine::DisposableBag _watch;
};

// One achievement in each look, and one with no points yet.
AchievementSettings FourLooks() {
  // Each achievement counts a different resource, so one Earn moves exactly one row.
  return Settings(Earned("A", ResourceType::Money,
                         {Level(10, {Reward(2, ResourceType::Crystals)}),
                          Level(20, {Reward(50, ResourceType::Money), Reward(5, ResourceType::Energy)})}),
                  Earned("B", ResourceType::Crystals, {Level(5, {Reward(100, ResourceType::Money)})}),
                  Earned("C", ResourceType::Energy, {Level(1)}), Earned("D", ResourceType::EventValue, {Level(7)}));
}

TEST_F(AchievementScreenTest, ShowsARowPerAchievementInItsLook) {
  Make(FourLooks());
  // A stands at 3 of 10, B reaches its 5 and waits to be collected, C completes its only level and
  // is collected below, and D stays at 0. All of it happens before the screen exists, so the rows
  // must pick up their look on opening.
  Earn(ResourceType::Money, 3);
  Earn(ResourceType::Crystals, 5);
  Earn(ResourceType::Energy, 1);
  Logic("C").ReceiveNextLevel();
  OpenScreen();
  ASSERT_EQ(screen->views.size(), 4u);
  EXPECT_EQ(screen->views[0]->row.name, "A");
  EXPECT_EQ(screen->views[3]->row.name, "D");

  EXPECT_EQ(Row("A").GetState(), State::Default);
  EXPECT_EQ(Text("A/titleText"), "Alpha");
  EXPECT_EQ(Text("A/descriptionText"), "The first one");
  EXPECT_EQ(Find<engine::Image>("A/icon")->sprite.path, "Art/A.svg");
  EXPECT_EQ(Text("A//progressText"), "3/10");
  EXPECT_EQ(Row("A").progressBar.MaxValue(), 10);
  EXPECT_EQ(Row("A").progressBar.Value(), 3);
  EXPECT_TRUE(Shown("A/progressBar/Fill"));
  EXPECT_EQ(Text("A//AchievementReward_0/countText"), "2");
  EXPECT_EQ(Find<engine::Image>("A//AchievementReward_0/icon")->sprite.path, "Art/Icons/Crystals.svg");
  EXPECT_FALSE(Row("A").collectButton.interactable);
  EXPECT_EQ(Find<engine::Image>("A/collectButton/background")->sprite.path, Row("A").inactiveButtonSprite.path);
  EXPECT_FALSE(Shown("A/doneMarker"));

  EXPECT_EQ(Row("B").GetState(), State::ReadyToReceive);
  EXPECT_EQ(Text("B//progressText"), "5/5");
  EXPECT_EQ(Row("B").progressBar.Value(), 5);
  EXPECT_EQ(Text("B//AchievementReward_0/countText"), "100");
  EXPECT_TRUE(Row("B").collectButton.interactable);
  EXPECT_EQ(Find<engine::Image>("B/collectButton/background")->sprite.path, Row("B").activeButtonSprite.path);
  EXPECT_FALSE(Shown("B/doneMarker"));

  EXPECT_EQ(Row("C").GetState(), State::Done);
  EXPECT_TRUE(Shown("C/doneMarker"));
  EXPECT_FALSE(Shown("C/collectButton"));
  EXPECT_FALSE(Shown("C/progressBar"));
  // With its last level collected, C has no further reward to offer, so the container is empty.
  EXPECT_EQ(Find("C/rewardsContainer")->ChildCount(), 0u);
  EXPECT_EQ(Text("C/titleText"), "C.Caption") << "no translation: the key shows";

  EXPECT_EQ(Text("D//progressText"), "0/7");
  EXPECT_FALSE(Shown("D/progressBar/Fill")) << "an empty bar shows no dot of fill";
}

TEST_F(AchievementScreenTest, RowsFollowTheWalletWhileOpen) {
  Open(FourLooks());
  EXPECT_EQ(Row("A").GetState(), State::Default);
  // The points arrive through the wallet, with no message published by the test and no reopening
  // of the screen.
  userData.Resources.Add(ResourceType::Money, true, 10);
  EXPECT_EQ(Row("A").GetState(), State::ReadyToReceive);
  // Completing the first of two levels takes its 10 points off the count, yet until collection the
  // row shows the finished level as full, not the next one as 0/20.
  EXPECT_EQ(Text("A//progressText"), "10/10");
}

TEST_F(AchievementScreenTest, CollectingBurstsEachRewardIntoItsCounterWhichThenCountsUp) {
  Make(Settings(Earned("A", ResourceType::EventValue,
                       {Level(10, {Reward(500, ResourceType::Money), Reward(5, ResourceType::Crystals)}),
                        Level(20, {Reward(3, ResourceType::Energy)})})));
  // Exactly the 10 points of the first level, so nothing is carried over and the row shows 0/20
  // after the collection.
  Earn(ResourceType::EventValue, 10);
  SetWallet(ResourceType::Money, 1000);
  SetWallet(ResourceType::Crystals, 20);
  OpenScreen();
  EXPECT_EQ(screen->dollarsText.text, "1000");
  EXPECT_EQ(screen->crystalsText.text, "20");

  const double tapped = loop.Time();
  Collect("A");
  // The wallet is paid at the tap; only the counters on the screen lag behind.
  EXPECT_EQ(Wallet(ResourceType::Money), 1500);
  EXPECT_EQ(Wallet(ResourceType::Crystals), 25);
  // 500 money is cut to ten pictures, while 5 crystals give one picture each.
  EXPECT_EQ(Flying("Art/Icons/Money.svg"), 10) << "ten pictures at most";
  EXPECT_EQ(Flying("Art/Icons/Crystals.svg"), 5);
  // Every picture has to start centred on the button that was tapped, before the loop has moved at
  // all.
  const engine::Vec2 button = Centre(Row("A").collectButton);
  for (std::size_t i = 0; i < screen->animationContainer.ChildCount(); ++i) {
    const engine::Vec2 start = Centre(screen->animationContainer.Child(i));
    EXPECT_NEAR(start.x, button.x, 0.01);
    EXPECT_NEAR(start.y, button.y, 0.01);
  }
  // The row shows the next level at once.
  EXPECT_EQ(Row("A").GetState(), State::Default);
  EXPECT_EQ(Text("A//progressText"), "0/20");
  EXPECT_EQ(Text("A//AchievementReward_0/countText"), "3");
  EXPECT_FALSE(Row("A").collectButton.interactable);

  // Stops 0.1 s before the landing, and the next advance goes 0.1 s past it, so the requests must
  // fall in between.
  loop.Advance(kLanding - 0.1);
  EXPECT_THAT(countUps, IsEmpty());
  EXPECT_EQ(screen->dollarsText.text, "1000") << "the counters wait for their pictures";
  loop.Advance(0.2);
  EXPECT_THAT(Flying(), IsEmpty());
  // Fifteen pictures land but only two requests come, one for each reward.
  ASSERT_EQ(countUps.size(), 2u);
  EXPECT_NEAR(countUps[0].time - tapped, kLanding, 0.02);
  EXPECT_EQ(countUps[0].request.resourceType, ResourceType::Money);
  EXPECT_EQ(countUps[0].request.startValue, 1000);
  EXPECT_EQ(countUps[0].request.endValue, 1500);
  EXPECT_EQ(countUps[1].request.resourceType, ResourceType::Crystals);

  // Half a second from the landing, in whole numbers, ending on the amount itself.
  loop.Advance(countUps[0].time + 0.25 - loop.Time());
  // The loop was moved to 0.25 s after the recorded landing, half of the count: 1000 + 500 / 2 =
  // 1250.
  EXPECT_NEAR(std::stoi(screen->dollarsText.text), 1250, 20);
  loop.Advance(0.2);
  // At 0.45 s the count must still be short of its end; the next step, to 0.55 s, brings the exact
  // amount.
  EXPECT_LT(std::stoi(screen->dollarsText.text), 1500);
  loop.Advance(0.1);
  EXPECT_EQ(screen->dollarsText.text, "1500");
  EXPECT_EQ(screen->crystalsText.text, "25");
  loop.Advance(1);
  EXPECT_EQ(CounterIconScale(screen->dollarsText), 1) << "the pulse is over";
}

TEST_F(AchievementScreenTest, AJackpotRewardGoesToTheWalletWithoutABurst) {
  Make(Settings(Earned("A", ResourceType::EventValue,
                       {Level(1, {Reward(1, ResourceType::Jackpot), Reward(100, ResourceType::Money)}), Level(9)})));
  Earn(ResourceType::EventValue, 1);
  OpenScreen();
  Collect("A");
  EXPECT_EQ(Wallet(ResourceType::Jackpot), 1);
  EXPECT_EQ(Flying("Art/Icons/Jackpot.svg"), 0);
  EXPECT_EQ(Flying("Art/Icons/Money.svg"), 10);
  // Long enough for the landing at 2.5 s and the half second of counting after it.
  loop.Advance(4);
  // The jackpot is paid but asks for no count-up, so the single request belongs to the money.
  ASSERT_EQ(countUps.size(), 1u);
  EXPECT_EQ(countUps[0].request.resourceType, ResourceType::Money);
  EXPECT_EQ(screen->dollarsText.text, "100");
}

// A burst of no pictures has nothing to land, so its count-up comes at once instead of never.
TEST_F(AchievementScreenTest, ARewardOfNothingCountsUpAtOnce) {
  Make(Settings(Earned("A", ResourceType::EventValue, {Level(1, {Reward(0, ResourceType::Money)}), Level(9)})));
  Earn(ResourceType::EventValue, 1);
  SetWallet(ResourceType::Money, 70);
  OpenScreen();
  Collect("A");
  EXPECT_THAT(Flying(), IsEmpty());
  // Checked before the loop advances: the request came with the tap itself, running from 70 to 70.
  ASSERT_EQ(countUps.size(), 1u);
  EXPECT_EQ(countUps[0].request.startValue, 70);
  EXPECT_EQ(countUps[0].request.endValue, 70);
  loop.Advance(1);
  EXPECT_EQ(screen->dollarsText.text, "70");
}

// The second count starts where the first one ends. If both started from the old 1000, the counter
// would finish on 1100 or 1200 instead of 1000 + 100 + 200 = 1300.
TEST_F(AchievementScreenTest, TwoRewardsOfOneResourceRollTheCounterOnToTheWallet) {
  Make(Settings(Earned("A", ResourceType::EventValue,
                       {Level(1, {Reward(100, ResourceType::Money), Reward(200, ResourceType::Money)}), Level(9)})));
  Earn(ResourceType::EventValue, 1);
  SetWallet(ResourceType::Money, 1000);
  OpenScreen();
  Collect("A");
  loop.Advance(4);
  EXPECT_EQ(Wallet(ResourceType::Money), 1300);
  EXPECT_EQ(screen->dollarsText.text, "1300");
  ASSERT_EQ(countUps.size(), 2u);
  EXPECT_EQ(countUps[1].request.startValue, countUps[0].request.endValue);
}

// The screen has counters for money, crystals and energy only, so a jackpot amount finds no label;
// the log names the resource and the three counters keep their 0.
TEST_F(AchievementScreenTest, ACounterOfAnotherResourceIsLoggedAndNothingWritten) {
  Open(FourLooks());
  screen->progressShow.FillText(ResourceType::Jackpot, 5);
  EXPECT_TRUE(log.Contains("not found text: Jackpot"));
  EXPECT_EQ(screen->dollarsText.text, "0");
  EXPECT_EQ(screen->crystalsText.text, "0");
  EXPECT_EQ(screen->energyText.text, "0");
}

TEST_F(AchievementScreenTest, BackReturnsToTheHubsCharacterView) {
  Open(FourLooks());
  Tap(canvas, "Achievement//backButton");
  // The order matters here: this screen goes off before the hub comes on, and the main UI is
  // enabled last.
  EXPECT_THAT(messages, ElementsAre("Screen Achievement off", "Screen Main on", "EnableMainUI"));
  EXPECT_FALSE(screen->IsShown());
}

TEST_F(AchievementScreenTest, TheLandscapeScreenHoldsTwoColumnsOfRows) {
  // The canvas size and the orientation are set before Open, because the screen is built there.
  canvas.Place({0, 0}, {0, 0}, engine::kLandscapeCanvas);
  gameSettings.orientationType = OrientationType::Horizontal;
  Open(FourLooks());
  const engine::Rect whole = canvas.WorldRect();
  const engine::Rect panel = screen->panel.WorldRect();
  EXPECT_GE(panel.x, whole.x);
  EXPECT_GE(panel.y, whole.y);
  EXPECT_LE(panel.x + panel.w, whole.x + whole.w);
  EXPECT_LE(panel.y + panel.h, whole.y + whole.h);
  // A and B share the first line, B clear of A's right edge, and C starts the second line directly
  // below A.
  const engine::Rect first = Row("A").row.WorldRect();
  const engine::Rect second = Row("B").row.WorldRect();
  const engine::Rect third = Row("C").row.WorldRect();
  EXPECT_EQ(second.y, first.y);
  EXPECT_GT(second.x, first.x + first.w);
  EXPECT_GT(third.y, first.y + first.h);
  EXPECT_EQ(third.x, first.x);
  const engine::Rect list = screen->rowsView.WorldRect();
  // The right-hand column must end inside the list's width.
  EXPECT_LE(second.x + second.w, list.x + list.w);
}

}  // namespace
