// An achievement's counting, level by level: the worked examples of a finite and an infinite
// achievement needing 10 and then 20 points (one level per counted event, the points of the last
// level kept, the one-level catch-up on collection that needs more points than the next level and
// keeps them), the rewards each collection pays, the save keys, points near the int range, and the
// rule that collected rewards count for nothing.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/CoreMessages.h"
#include "tests/game/achievements/AchievementFixture.h"

namespace {

struct Step {
  bool collect = false;
  int earned = 0;
};
Step Earn(int amount) { return {.collect = false, .earned = amount}; }
constexpr Step Collect{.collect = true};

struct LevelCase {
  std::string name;
  bool isInfinite;
  std::vector<Step> steps;
  int level;
  int points;
  int collected;
  bool waiting;
  bool done;      // every level completed, whether collected or not
  int crystals;  // what the collections paid: the first level 1 crystal, the second 2
};

void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

class AchievementLogicTest : public AchievementFixture {
 protected:
  // Levels of 10 and 20 points counting earned money.
  void MakeTenAndTwenty(bool isInfinite) {
    auto money = Earned("Money", ResourceType::Money,
                        {Level(10, {Reward(1, ResourceType::Crystals)}), Level(20, {Reward(2, ResourceType::Crystals)})});
    money->isInfinite = isInfinite;
    Make(Settings(std::move(money)));
  }
};

class AchievementLevelTest : public AchievementLogicTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(AchievementLevelTest, CountsLevelsAndCollectsThemOneByOne) {
  const LevelCase& c = GetParam();
  MakeTenAndTwenty(c.isInfinite);
  for (const Step& step : c.steps) {
    if (step.collect) {
      Logic("Money").ReceiveNextLevel();
    } else {
      bus.Publish(ResourceEarnedMessage{ResourceType::Money, step.earned});
    }
  }
  AchievementLogicBase& money = Logic("Money");
  EXPECT_EQ(money.GetLevel(), c.level);
  EXPECT_EQ(money.GetPoints(), c.points);
  EXPECT_EQ(money.GetLastRewardRecievedLevel(), c.collected);
  EXPECT_EQ(money.IsWaitingForReward(), c.waiting);
  EXPECT_EQ(money.IsDone(), c.done);
  EXPECT_EQ(Wallet(ResourceType::Crystals), c.crystals);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, AchievementLevelTest,
    ::testing::Values(
        LevelCase{"TwentyFiveInOneEventCompleteOneLevel", false, {Earn(25)}, 1, 15, 0, true, false, 0},
        LevelCase{"FifteenLeftIsNotAboveTwentySoTheCollectionCatchesNothingUp", false, {Earn(25), Collect}, 1, 15, 1,
                  false, false, 1},
        LevelCase{"FiveMoreCompleteTheLastLevelWhichKeepsItsPoints", false, {Earn(25), Collect, Earn(5)}, 2, 20, 1, true,
                  true, 1},
        LevelCase{"ExactlyTenCompletesTheFirstLevel", false, {Earn(10)}, 1, 0, 0, true, false, 0},
        LevelCase{"AHundredAtOnceStillCompletesOneLevel", false, {Earn(100)}, 1, 90, 0, true, false, 0},
        LevelCase{"CollectingCatchesUpOneLevelAndKeepsThePoints", false, {Earn(100), Collect}, 2, 90, 1, true, true, 1},
        LevelCase{"TheSecondCollectionFinishesIt", false, {Earn(100), Collect, Collect}, 2, 90, 2, false, true, 3},
        LevelCase{"ADoneAchievementCountsNoMore", false, {Earn(100), Collect, Collect, Earn(50)}, 2, 90, 2, false, true,
                  3},
        LevelCase{"TheCatchUpNeedsMoreThanTheNextLevel", false, {Earn(30), Collect}, 1, 20, 1, false, false, 1},
        LevelCase{"InfiniteCompletesTheLastLevelAgainEveryTwenty", true, {Earn(10), Earn(20), Earn(20)}, 3, 0, 0, true,
                  false, 0},
        LevelCase{"InfiniteTakesTheLastLevelsPointsOff", true, {Earn(10), Earn(25)}, 2, 5, 0, true, false, 0},
        LevelCase{"InfiniteCollectionsPastTheFirstPayTheLastLevel", true,
                  {Earn(10), Earn(20), Earn(20), Collect, Collect, Collect}, 3, 0, 3, false, false, 5},
        LevelCase{"InfiniteCatchesUpOnlyWithinItsLevels", true, {Earn(50), Collect, Collect, Earn(1)}, 3, 21, 2, true,
                  false, 3}),
    [](const auto& info) { return info.param.name; });

TEST_F(AchievementLogicTest, KeepsItsProgressInTheSaveUnderItsName) {
  MakeTenAndTwenty(false);
  bus.Publish(ResourceEarnedMessage{ResourceType::Money, 25});
  Logic("Money").ReceiveNextLevel();
  EXPECT_EQ(Stored("Money.points"), 15);
  EXPECT_EQ(Stored("Money.level"), 1);
  EXPECT_EQ(Stored("Money.last.reward.received.level"), 1);

  MakeTenAndTwenty(false);  // as the next run finds it
  EXPECT_EQ(Logic("Money").GetPoints(), 15);
  bus.Publish(ResourceEarnedMessage{ResourceType::Money, 5});
  EXPECT_EQ(Logic("Money").GetLevel(), 2);
  Logic("Money").ResetPoints();
  EXPECT_EQ(Stored("Money.points"), 0);
}

// A threshold at the top of the int range is reachable: the points stop there rather than wrap
// round to a negative count that would never complete it.
TEST_F(AchievementLogicTest, PointsNearTheIntRangeSaturate) {
  constexpr int most = std::numeric_limits<int>::max();
  Make(Settings(Earned("Money", ResourceType::Money, {Level(most)})));
  bus.Publish(ResourceEarnedMessage{ResourceType::Money, most - 1});
  EXPECT_EQ(Logic("Money").GetLevel(), 0);
  bus.Publish(ResourceEarnedMessage{ResourceType::Money, 10});
  EXPECT_EQ(Logic("Money").GetPoints(), most);
  EXPECT_EQ(Logic("Money").GetLevel(), 1);
}

TEST_F(AchievementLogicTest, CollectedMoneyDoesNotCountAsEarnedMoney) {
  Make(Settings(Earned("Money", ResourceType::Money,
                       {Level(10, {Reward(500, ResourceType::Money)}), Level(1000, {Reward(1, ResourceType::Money)})})));
  userData.Resources.Add(ResourceType::Money, true, 10);
  Logic("Money").ReceiveNextLevel();
  EXPECT_EQ(Wallet(ResourceType::Money), 510);
  EXPECT_EQ(Logic("Money").GetPoints(), 0);
  EXPECT_EQ(Logic("Money").GetLevel(), 1);
}

}  // namespace
