// The wheel screen itself: what a show refreshes, the tutorial's spin step, what covers what, and
// the screen closing when the hub picks another room.
#include "game/wheel/WheelScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/HitTest.h"
#include "game/core/CoreMessages.h"
#include "game/screens/Style.h"
#include "game/screens/TransformsRegistry.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialTargets.h"
#include "tests/game/wheel/WheelFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Works the screen through bus messages and pinned draws and asks what a tap would reach. A
// ChangeScreenMessage shows or hides it, loop.Advance brings on the turn's end and the delayed
// tutorial step, and presentation.End closes a prize's presentation. The fixture counts the spin
// step as done, so a test about that step erases its flag before the show that should start it.
class WheelScreenTest : public WheelFixture {
 protected:
  WheelScreenTest() {
    _steps = bus.Subscribe<TutorialStartMessage>(
        [this](const TutorialStartMessage& m) { stepsStarted.push_back(m.tutorialType); });
  }
  // Asks the canvas which button a tap at the node's centre would hit. A cover above it changes
  // the answer although the button stays visible.
  bool Reachable(const engine::Node& node) { return engine::ButtonAt(canvas, Centre(node)) == &node; }
  void SpinStepNotDone() { UserStaticStorage::Current()->intValues.erase("tutorial_RouletteSpinButton_"); }

  std::vector<TutorialType> stepsStarted;

 private:
  // Declared after the vector its callback fills, so it is destroyed before it.
  engine::Subscription _steps;
};

TEST_F(WheelScreenTest, AShowRefreshesThePanelAndTheCellsAndUnblocksTheWheel) {
  MakeAndOpen();
  draws.push_back(kMoney100);
  TapSpin();
  loop.Advance(WheelManager::TurnTime + 0.1);
  ASSERT_TRUE(Blocked());  // the prize's presentation never came to an end
  bus.Publish(ChangeScreenMessage{ScreenId::LuckyWheel, false});
  // Changed while the screen is hidden, so the 42 below has to come from the next show.
  resources.SetDollars(42);

  bus.Publish(ChangeScreenMessage{ScreenId::LuckyWheel, true});
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(Text("dollarsText"), "42");
  // The spin took one of the 100 energy.
  EXPECT_EQ(Text("energyText"), "99/100");
  EXPECT_EQ(Text("wheelCell_0/cellText"), "100");
}

TEST_F(WheelScreenTest, WhileTheWheelTurnsOnlyTheSpinButtonTakesTaps) {
  MakeAndOpen();
  EXPECT_TRUE(Reachable(wheel().betButton));
  draws.push_back(kMoney100);
  TapSpin();
  EXPECT_FALSE(Reachable(wheel().betButton));
  EXPECT_TRUE(Reachable(SpinButton())) << "a press there stops auto-spin";
  // The hub's navigation bar below stays free.
  const engine::Rect block = wheel().blockScreenImage.WorldRect();
  // y grows downwards, so y + h is the lower edge of the cover: it stops one bar's height above
  // the bottom of the canvas.
  EXPECT_EQ(block.y + block.h, canvas.Size().y - style::NavigationBarHeight);
}

TEST_F(WheelScreenTest, TheFirstShowStartsTheSpinStepHalfASecondLaterOnTheSpinButton) {
  SpinStepNotDone();
  MakeAndOpen();
  EXPECT_TRUE(screen.tutorialBlockScreen.active);
  EXPECT_FALSE(Reachable(SpinButton())) << "no spin before the step";
  // 0.45 s is just short of the half second, and 0.1 s more is just past it.
  loop.Advance(0.45);
  EXPECT_THAT(stepsStarted, IsEmpty());
  loop.Advance(0.1);
  EXPECT_THAT(stepsStarted, ElementsAre(TutorialType::RouletteSpinButton));
  EXPECT_FALSE(screen.tutorialBlockScreen.active);
  EXPECT_EQ(TransformsRegistry::Get(TutorialTargets::RouletteSpinButton), &SpinButton());

  // The step ends with a tap on its window: one spin at the bet's cost.
  draws.push_back(kMoney100);
  bus.Publish(TutorialEndMessage{TutorialType::RouletteSpinButton});
  EXPECT_TRUE(wheel().IsStarted());
  EXPECT_EQ(Energy(), 99);
  loop.Advance(WheelManager::TurnTime + 0.1);
  presentation.End();
  EXPECT_FALSE(wheel().IsStarted()) << "once";
  // The opening 500 and the cell's 100, paid once.
  EXPECT_EQ(Money(), 600);
}

TEST_F(WheelScreenTest, AStepDoneIsNotStartedAgainAndOneOnItsWayGoesWithTheScreen) {
  MakeAndOpen();
  loop.Advance(1);
  EXPECT_THAT(stepsStarted, IsEmpty()) << "done already";

  SpinStepNotDone();
  bus.Publish(ChangeScreenMessage{ScreenId::LuckyWheel, false});
  bus.Publish(ChangeScreenMessage{ScreenId::LuckyWheel, true});
  // 0.2 s leaves the step waiting when the screen is hidden. The second that follows is more than
  // the rest of its delay, so a step that had not been dropped would start.
  loop.Advance(0.2);
  bus.Publish(ChangeScreenMessage{ScreenId::LuckyWheel, false});
  loop.Advance(1);
  EXPECT_THAT(stepsStarted, IsEmpty()) << "it would point at a hidden button";
  EXPECT_FALSE(screen.tutorialBlockScreen.active);
}

TEST_F(WheelScreenTest, AnotherRoomChosenOnTheHubClosesTheScreen) {
  MakeAndOpen();
  // The wheel's own room is no reason to close.
  bus.Publish(RoomStatusChangeRequest{RoomType::LuckyWheel});
  EXPECT_TRUE(screen.IsShown());
  // Emptied so that the count below covers just what the change of room sends.
  screensOpened.clear();
  bus.Publish(RoomStatusChangeRequest{RoomType::Main});
  EXPECT_FALSE(screen.IsShown());
  ASSERT_EQ(screensOpened.size(), 1u);
  EXPECT_EQ(screensOpened[0].screenId, ScreenId::LuckyWheel);
  EXPECT_FALSE(screensOpened[0].enabled);

  bus.Publish(RoomStatusChangeRequest{RoomType::ChoiceGirl});
  EXPECT_EQ(screensOpened.size(), 1u) << "closed already";
}

}  // namespace
