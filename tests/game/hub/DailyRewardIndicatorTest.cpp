// The daily button's badge: shown exactly while a day is there to claim, following the claim and
// the unlock by itself as well as the badges' refreshes.
#include "game/hub/DailyRewardIndicator.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "tests/game/daily/DailyFixture.h"

namespace {

class DailyRewardIndicatorTest : public DailyTest {
 protected:
  void SetUp() override {
    DailyTest::SetUp();
    ServerTimeIs(At(0));
    badge.Construct(controller);
  }

  bool Shown() const { return badge.indicator.active; }

  engine::Canvas canvas;
  engine::Button& dailyButton = canvas.AddChild<engine::Button>("dailyButton");
  DailyRewardIndicator badge{dailyButton, bus};
};

TEST_F(DailyRewardIndicatorTest, ShowsWhileADayIsThereToClaim) {
  LoadSave(std::nullopt, std::nullopt);
  EXPECT_FALSE(Shown()) << "nothing re-evaluated it yet";
  badge.UpdateView();  // the hub comes into view
  EXPECT_TRUE(Shown());
}

TEST_F(DailyRewardIndicatorTest, FollowsAClaimAndTheNextUnlockByItself) {
  LoadSave(std::nullopt, std::nullopt);
  badge.UpdateView();

  controller.UpdateDailyRewardTime();  // a claim, its rewards not yet paid
  EXPECT_FALSE(Shown());
  loop.FastForward(Day - 2);
  EXPECT_FALSE(Shown());
  loop.FastForward(3);  // the unlock, while the hub is up
  EXPECT_TRUE(Shown());
}

TEST_F(DailyRewardIndicatorTest, ACountedWalletChangeReEvaluatesIt) {
  LoadSave(1, At(60));
  badge.UpdateView();
  ASSERT_FALSE(Shown());
  ServerTimeIs(At(60));  // the clock fetched again has passed the unlock, before the timer
  EXPECT_FALSE(Shown());
  userData.Resources.Add(ResourceType::Money, true, 50);
  EXPECT_TRUE(Shown());
}

}  // namespace
