// The daily reward in a whole game against a real server, tapped as a finger would: day 1 is
// there on the first visit and pays, day 2 stays locked through a restart, and once the server's
// clock has moved a day on, day 2 pays in the next run and the save holds the week so far.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserData.h"
#include "game/core/UserStorage.h"
#include "game/daily/DailyRewardSettings.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/FirstRun.h"
#include "tests/game/support/GameHarness.h"

namespace {

constexpr const char* Badge = "Main/dailyButton/indicator";
constexpr std::int64_t Day = 24 * 60 * 60;

class DailyScenarioTest : public ::testing::Test {
 protected:
  Game& game() { return harness.CurrentGame(); }
  bool Shown(const std::string& path) { return run.Shown(path); }
  void TapWhenShown(const std::string& path) { run.TapWhenShown(path); }
  int Wallet(ResourceType type) { return game().Get<UserData>().Resources.Get(type, false); }
  // What day `day` (from 1) of the shipped table pays of `type`.
  int Pays(int day, ResourceType type) {
    int count = 0;
    const auto& days = game().Get<DailyRewardSettings>().dailyRewardsDatas;
    for (const DailyRewardData& reward : days.at(static_cast<std::size_t>(day - 1)).rewardsDatas) {
      if (reward.resourceType == type) count += reward.count;
    }
    return count;
  }
  std::string Timer() { return game().Canvas().Find<engine::Text>("DailyBonus//localizeTimerText")->text; }

  // A player with the privacy policy accepted and the whole tutorial behind her.
  void BootPastTheTutorial() { run.BootReturningPlayer(); }
  void Restart() {
    harness.Restart();
    ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
    harness.Advance(0.1);
  }
  // From the hub: her view, where the daily button is, then the daily screen.
  void OpenTheDailyReward() {
    TapWhenShown("Main/characterButton");
    TapWhenShown("Main/dailyButton");
    ASSERT_TRUE(Shown("DailyBonus"));
  }

  GameHarness harness;
  FirstRun run{harness};
};

TEST_F(DailyScenarioTest, Day1TodayDay2OnlyOnceTheServerClockHasMovedADayOn) {
  BootPastTheTutorial();
  TapWhenShown("Main/characterButton");
  EXPECT_TRUE(Shown(Badge)) << "a new player's day 1 is waiting";
  const int money = Wallet(ResourceType::Money);
  const int energy = Wallet(ResourceType::Energy);

  OpenTheDailyReward();
  TapWhenShown("DailyBonus//Day_1/offerButton");
  EXPECT_EQ(Wallet(ResourceType::Money), money + Pays(1, ResourceType::Money));
  EXPECT_TRUE(Shown("DailyBonus//Day_1/offerButton/completeImage"));
  EXPECT_TRUE(Shown("DailyBonus//localizeTimerText"));
  EXPECT_NE(Timer().find("24:00:00"), std::string::npos) << Timer();
  Tap(game().Canvas(), "DailyBonus//Day_2/offerButton");
  EXPECT_EQ(Wallet(ResourceType::Money), money + Pays(1, ResourceType::Money)) << "day 2 is locked";
  Tap(game().Canvas(), "DailyBonus//dailyBackButton");
  ASSERT_TRUE(game().AdvanceUntil([&] { return Shown("Main/dailyButton"); }, 5));
  EXPECT_FALSE(Shown(Badge));

  // The same day, another run: still locked.
  Restart();
  OpenTheDailyReward();
  EXPECT_TRUE(Shown("DailyBonus//Day_1/offerButton/completeImage"));
  Tap(game().Canvas(), "DailyBonus//Day_2/offerButton");
  EXPECT_EQ(Wallet(ResourceType::Money), money + Pays(1, ResourceType::Money)) << "day 2 is still locked";
  ASSERT_TRUE(harness.Quit());

  // A day on, and a little more: this run's clock ran ahead of the server's while it booted.
  harness.SetServerClockOffset(Day + 10 * 60);
  Restart();
  TapWhenShown("Main/characterButton");
  EXPECT_TRUE(Shown(Badge)) << "day 2 is waiting";
  OpenTheDailyReward();
  EXPECT_FALSE(Shown("DailyBonus//localizeTimerText"));
  TapWhenShown("DailyBonus//Day_2/offerButton");
  EXPECT_EQ(Wallet(ResourceType::Money), money + Pays(1, ResourceType::Money) + Pays(2, ResourceType::Money));
  EXPECT_EQ(Wallet(ResourceType::Energy), energy + Pays(1, ResourceType::Energy) + Pays(2, ResourceType::Energy));

  ASSERT_TRUE(harness.Quit());
  const auto save = harness.StoredSave();
  ASSERT_TRUE(save);
  EXPECT_EQ(save->intValues.at("_daily_Reward_Index_"), 2) << "day 3 next";
  EXPECT_EQ(save->resourcesValues.at(ResourceType::Money),
            money + Pays(1, ResourceType::Money) + Pays(2, ResourceType::Money));
}

}  // namespace
