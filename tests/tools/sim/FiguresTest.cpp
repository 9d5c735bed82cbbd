#include "tools/sim/Figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sim::DayRecord;

TEST(Figures, NearestRankPicksARealValue) {
  // The textbook example: 15, 20, 35, 40, 50.
  const std::vector<int> values{40, 15, 50, 35, 20};
  const struct {
    int percent;
    int value;
  } cases[] = {{0, 15}, {5, 15}, {30, 20}, {40, 20}, {50, 35}, {90, 50}, {100, 50}};
  for (const auto& c : cases) EXPECT_EQ(sim::NearestRank(values, c.percent), c.value) << c.percent;
  EXPECT_EQ(sim::NearestRank({7}, 10), 7);
  EXPECT_EQ(sim::NearestRank({7}, 90), 7);
}

// Player `player`'s days, one a value of `money`, played unless the value is negative.
std::vector<DayRecord> Days(int player, const std::vector<int>& money) {
  std::vector<DayRecord> days;
  for (std::size_t i = 0; i < money.size(); ++i) {
    DayRecord& day = days.emplace_back();
    day.player = player;
    day.day = static_cast<int>(i) + 1;
    day.played = money[i] >= 0;
    day.money = money[i];
  }
  return days;
}

TEST(Figures, DaysToFinishCountThoseWhoDidNotAsBeyondTheRun) {
  // Ten players over ten days: seven finish, on days 3 to 9; three never do.
  std::vector<DayRecord> records;
  for (int player = 0; player < 10; ++player) {
    for (DayRecord& day : Days(player, std::vector<int>(10, 0))) {
      day.firstCharacterFinished = player < 7 && day.day >= player + 3;
      records.push_back(day);
    }
  }
  const sim::RunFigures figures = sim::Summarise(records, 10, 10);
  EXPECT_EQ(figures.finish.finished, 7);
  EXPECT_EQ(figures.finish.p10, 3);
  EXPECT_EQ(figures.finish.p50, 7);
  EXPECT_EQ(figures.finish.p90, std::nullopt);
}

TEST(Figures, CurvesSpreadEachDayOverEveryPlayer) {
  std::vector<DayRecord> records;
  for (int player = 0; player < 10; ++player) {
    for (DayRecord& day : Days(player, {player * 100, -1})) {
      day.energy = 10 - player;
      day.moneyEarned = day.played ? 50 : 0;
      records.push_back(day);
    }
  }
  const sim::RunFigures figures = sim::Summarise(records, 10, 2);
  ASSERT_EQ(figures.curves.size(), 2u);
  const sim::DayCurves& first = figures.curves[0];
  EXPECT_EQ(first.day, 1);
  EXPECT_EQ(first.money.p10, 0);
  EXPECT_EQ(first.money.p50, 400);
  EXPECT_EQ(first.money.p90, 800);
  EXPECT_EQ(first.energy.p50, 5);
  EXPECT_EQ(first.moneyEarned.p50, 50);
  // Nobody played day 2: it still counts, earning nothing.
  EXPECT_EQ(figures.curves[1].day, 2);
  EXPECT_EQ(figures.curves[1].moneyEarned.p90, 0);
}

// A played day without progress, waiting for `what`.
DayRecord Idle(int player, int day, const std::string& what, int nodes = 1) {
  return {.player = player, .day = day, .played = true, .nodesReached = nodes, .waitingFor = what};
}

TEST(Figures, StallsAreRunsOfPlayedDaysWithoutProgress) {
  std::vector<DayRecord> records;
  // Player 0: a gift on day 1, then four idle days waiting for A.
  records.push_back({.player = 0, .day = 1, .played = true, .giftsBought = 1, .nodesReached = 1, .waitingFor = "A"});
  for (int day = 2; day <= 5; ++day) records.push_back(Idle(0, day, "A"));
  // Player 1: idle on days 2, 3 and 5 waiting for A; day 4 not played, which does not break the run.
  records.push_back({.player = 1, .day = 1, .played = true, .nodesReached = 1, .waitingFor = "A"});
  records.push_back(Idle(1, 2, "A"));
  records.push_back(Idle(1, 3, "A"));
  records.push_back({.player = 1, .day = 4, .nodesReached = 1, .waitingFor = "A"});
  records.push_back(Idle(1, 5, "A"));
  // Player 2: two idle days, a new node (progress without a gift), two more idle days: no stall.
  records.push_back(Idle(2, 1, "A"));
  records.push_back(Idle(2, 2, "A"));
  records.push_back(Idle(2, 3, "A", 2));
  records.push_back(Idle(2, 4, "A", 2));
  records.push_back(Idle(2, 5, "A", 2));
  // Player 3: waits for A two days, then for B three days; then nothing is left to wait for.
  records.push_back(Idle(3, 1, "A"));
  records.push_back(Idle(3, 2, "A"));
  for (int day = 3; day <= 5; ++day) records.push_back(Idle(3, day, "B"));
  // Player 4: everything bought, so nothing to wait for: not a stall.
  for (int day = 1; day <= 5; ++day) records.push_back(Idle(4, day, ""));

  const sim::RunFigures figures = sim::Summarise(records, 5, 5);
  ASSERT_EQ(figures.stalls.size(), 2u);
  const sim::Stall& a = figures.stalls[0];
  EXPECT_EQ(a.waitingFor, "A");
  EXPECT_EQ(a.players, 2);
  EXPECT_EQ(a.runs, 2);
  EXPECT_EQ(a.medianDays, 3);
  EXPECT_EQ(a.longestDays, 4);
  EXPECT_EQ(a.medianFirstDay, 2);
  const sim::Stall& b = figures.stalls[1];
  EXPECT_EQ(b.waitingFor, "B");
  EXPECT_EQ(b.players, 1);
  EXPECT_EQ(b.runs, 1);
  EXPECT_EQ(b.medianDays, 3);
  EXPECT_EQ(b.medianFirstDay, 3);
}

}  // namespace
