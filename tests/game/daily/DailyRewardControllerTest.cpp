// The daily cycle on the server clock: what a loaded save makes available, a claim moving the day
// on and the unlock 24 hours on, the wrap after the last day, and the timer that announces the
// unlock while the game runs.
#include "game/daily/DailyRewardController.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "game/daily/DailyMessages.h"
#include "tests/game/daily/DailyFixture.h"

namespace {

using engine::TimeSpan;

struct LoadCase {
  const char* name;
  std::optional<int> day;            // stored; none: nothing stored
  std::optional<std::string> unlock;  // stored
  bool available;
  int dayAfterLoad;
  std::optional<std::string> unlockAfterLoad;
  bool logged;  // a warning names the key put right
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

std::string StoredAt(double seconds) { return DailyTest::At(seconds).ToStoredText(); }

class DailyLoadTest : public DailyTestWithParam<LoadCase> {};

TEST_P(DailyLoadTest, MakesTheStoredDayAvailableOnceItsUnlockIsAtMostASecondAway) {
  const LoadCase& c = GetParam();
  ServerTimeIs(At(0));
  LoadSave(c.day, c.unlock);

  EXPECT_EQ(controller.IsBonusAvailable(), c.available);
  EXPECT_EQ(controller.GetDailyRewardIndex(), c.dayAfterLoad);
  EXPECT_EQ(StoredUnlock(), c.unlockAfterLoad);
  EXPECT_EQ(log.Contains("daily_Reward_Index") || log.Contains("next_daily_reward"), c.logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DailyLoadTest,
    testing::Values(
        // A new player: day 1 at once, its unlock stored as now.
        LoadCase{"NewPlayer", std::nullopt, std::nullopt, true, 0, StoredAt(0), false},
        LoadCase{"ClaimedJustNow", 1, StoredAt(DailyTest::Day), false, 1, StoredAt(DailyTest::Day), false},
        LoadCase{"TwoSecondsLeft", 1, StoredAt(2), false, 1, StoredAt(2), false},
        // The second of slack: a timer firing on the deadline sees the day.
        LoadCase{"OneSecondLeft", 1, StoredAt(1), true, 1, StoredAt(1), false},
        LoadCase{"UnlockedNow", 1, StoredAt(0), true, 1, StoredAt(0), false},
        // Away for a week: the next day in order waits, nothing is lost or reset.
        LoadCase{"AWeekAway", 3, StoredAt(-7 * DailyTest::Day), true, 3, StoredAt(-7 * DailyTest::Day), false},
        // A day outside the table goes back to day 1, its unlock kept.
        LoadCase{"DayAtTheEnd", 7, StoredAt(DailyTest::Day), false, 0, StoredAt(DailyTest::Day), true},
        LoadCase{"DayPastTheEnd", 12, StoredAt(-60), true, 0, StoredAt(-60), true},
        LoadCase{"NegativeDay", -1, StoredAt(-60), true, 0, StoredAt(-60), true},
        // An unlock that cannot be read counts as none: available now.
        LoadCase{"UnreadableUnlock", 2, "next tuesday", true, 2, StoredAt(0), true},
        LoadCase{"EmptyUnlock", 2, "", true, 2, StoredAt(0), false},
        // Written by another culture's form: read back all the same.
        LoadCase{"UnlockInTheRussianForm", 2, "15.03.2025 20:00:00", false, 2, "15.03.2025 20:00:00", false}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST_F(DailyTest, AClaimMovesTheDayOnAndTheUnlock24HoursFromTheClaim) {
  ServerTimeIs(At(0));
  LoadSave(std::nullopt, std::nullopt);
  ServerTimeIs(At(3 * 60 * 60));  // claimed at 23:00, three hours after the day unlocked

  controller.UpdateDailyRewardTime();
  EXPECT_EQ(controller.GetDailyRewardIndex(), 1);
  EXPECT_EQ(StoredDay(), 1);
  EXPECT_EQ(controller.GetNextDailyRewardTime(), At(Day + 3 * 60 * 60)) << "not the next midnight";
  EXPECT_EQ(StoredUnlock(), StoredAt(Day + 3 * 60 * 60));
  EXPECT_FALSE(controller.IsBonusAvailable());
}

// Claiming day 7 of 7 goes back to day 1, which unlocks 24 hours later as every day does.
TEST_F(DailyTest, ClaimingTheLastDayWrapsToTheFirst) {
  ServerTimeIs(At(0));
  LoadSave(6, At(-60));
  ASSERT_TRUE(controller.IsBonusAvailable());

  controller.UpdateDailyRewardTime();
  EXPECT_EQ(controller.GetDailyRewardIndex(), 0);
  EXPECT_EQ(StoredDay(), 0);
  EXPECT_EQ(StoredUnlock(), StoredAt(Day));
  EXPECT_FALSE(controller.IsBonusAvailable());
}

TEST_F(DailyTest, TheTimerAnnouncesTheUnlockOnceAt24Hours) {
  int unlocks = 0;
  const engine::Subscription watch = bus.Subscribe<DailyRewardRequest>([&](const DailyRewardRequest&) { ++unlocks; });
  ServerTimeIs(At(0));
  LoadSave(std::nullopt, std::nullopt);
  controller.UpdateDailyRewardTime();
  const double claimed = loop.Time();

  loop.FastForward(Day - 2);
  EXPECT_EQ(unlocks, 0);
  EXPECT_FALSE(controller.IsBonusAvailable()) << "two seconds left";
  loop.FastForward(1);
  EXPECT_TRUE(controller.IsBonusAvailable()) << "the second of slack, before the timer";
  EXPECT_EQ(unlocks, 0);
  loop.FastForward(claimed + Day + 0.1 - loop.Time());
  EXPECT_EQ(unlocks, 1);
  EXPECT_EQ(Now(), At(Day));
  loop.FastForward(2 * Day);
  EXPECT_EQ(unlocks, 1) << "one timer, ended";
}

TEST_F(DailyTest, ARestartBeforeTheUnlockWaitsForTheRestOfIt) {
  int unlocks = 0;
  const engine::Subscription watch = bus.Subscribe<DailyRewardRequest>([&](const DailyRewardRequest&) { ++unlocks; });
  ServerTimeIs(At(0));
  LoadSave(2, At(90 * 60));

  loop.FastForward(90 * 60 - 1);
  EXPECT_EQ(unlocks, 0);
  loop.FastForward(1);
  EXPECT_EQ(unlocks, 1);
  EXPECT_TRUE(controller.IsBonusAvailable());
}

// A claim in the second of slack before the timer has fired: the next day still gets its own
// timer, and the old one announces nothing.
TEST_F(DailyTest, AClaimInTheSecondOfSlackStillAnnouncesTheNextUnlock) {
  int unlocks = 0;
  const engine::Subscription watch = bus.Subscribe<DailyRewardRequest>([&](const DailyRewardRequest&) { ++unlocks; });
  ServerTimeIs(At(0));
  LoadSave(1, At(10));
  loop.FastForward(9);
  ASSERT_TRUE(controller.IsBonusAvailable());

  controller.UpdateDailyRewardTime();
  loop.FastForward(10);
  EXPECT_EQ(unlocks, 0) << "the old deadline's timer is gone";
  loop.FastForward(Day);
  EXPECT_EQ(unlocks, 1);
  EXPECT_TRUE(controller.IsBonusAvailable());
}

// Back from the background, the clock fetched again lags a little: the timer waits for the rest
// rather than announce a day that is not there yet.
TEST_F(DailyTest, ATimerThatFiresBeforeTheServerClockReachesTheUnlockWaitsForTheRest) {
  int unlocks = 0;
  const engine::Subscription watch = bus.Subscribe<DailyRewardRequest>([&](const DailyRewardRequest&) { ++unlocks; });
  ServerTimeIs(At(0));
  LoadSave(1, At(60));
  loop.FastForward(30);
  ServerTimeIs(At(20));  // ten seconds behind

  loop.FastForward(30.1);  // past the timer, which counted its own 60 s
  EXPECT_EQ(unlocks, 0);
  EXPECT_FALSE(controller.IsBonusAvailable());
  loop.FastForward(11);
  EXPECT_EQ(unlocks, 1);
  EXPECT_TRUE(controller.IsBonusAvailable());
}

TEST_F(DailyTest, AClaimIsAnnounced) {
  int claims = 0;
  const engine::Subscription watch =
      bus.Subscribe<DailyRewardClaimedMessage>([&](const DailyRewardClaimedMessage&) { ++claims; });
  ServerTimeIs(At(0));
  LoadSave(std::nullopt, std::nullopt);
  controller.UpdateDailyRewardTime();
  EXPECT_EQ(claims, 1);
}

}  // namespace
