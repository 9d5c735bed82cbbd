// The registry of achievements: one counting logic per enabled record, of the kind paired with the
// record's kind; what each kind counts (and the letter case its ids are matched in), the records
// left out, the waiting count and the query that finds the provider.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "game/achievements/AchievementMessages.h"
#include "game/core/CoreMessages.h"
#include "tests/game/achievements/AchievementFixture.h"

namespace {

// One of each kind, counting toward a level of 100: Anna's beauty gifts, flat and clothes.
AchievementSettings OneOfEachKind() {
  // The threshold of 100 lies far above the few points the tests publish for these records, so
  // none of them finishes a level and GetPoints can be read as a plain tally.
  auto waste = Record<ResourcesWasteAchievementData>("Wasted", {Level(100)});
  waste->resourceType = ResourceType::Money;
  auto gifts = Record<UpgradeMadeAchievementData>("Gifts", {Level(100)});
  gifts->characterId = "Anna";
  gifts->upgrade = "Anna_Beauty";
  auto flat = Record<FlatUpgradeMadeAchievementData>("Flat", {Level(100)});
  flat->characterId = "Anna";
  flat->upgrade = "Anna_Flat";
  auto clothes = Record<ClothesUpgradeMadeAchievementData>("Clothes", {Level(100)});
  clothes->characterId = "Anna";
  return Settings(Earned("Earned", ResourceType::Money, {Level(100)}), std::move(waste), std::move(gifts),
                  std::move(flat), std::move(clothes));
}

class AchievementsProviderTest : public AchievementFixture {};

// Each resource record hears one message of its own resource and one of another, with different
// amounts. Earned must read 5, since a logic that ignored the resource would read 12, and Wasted
// must read 3, not 7. The two flat purchases against one gift show that upgrades are told apart by
// group id, although all of them belong to Anna.
TEST_F(AchievementsProviderTest, EachKindCountsItsOwnMessage) {
  Make(OneOfEachKind());
  bus.Publish(ResourceEarnedMessage{ResourceType::Money, 5});
  bus.Publish(ResourceEarnedMessage{ResourceType::Crystals, 7});
  bus.Publish(ResourceWastedMessage{ResourceType::Money, 3});
  bus.Publish(ResourceWastedMessage{ResourceType::Energy, 4});
  bus.Publish(UpgradeAchievementRequest{.characterId = "Anna", .upgradeId = "Anna_Beauty"});
  bus.Publish(UpgradeAchievementRequest{.characterId = "Anna", .upgradeId = "Anna_Flat"});
  bus.Publish(UpgradeAchievementRequest{.characterId = "Anna", .upgradeId = "Anna_Flat"});
  bus.Publish(ClothesUpgradeAchievementRequest{.characterId = "Anna"});
  EXPECT_EQ(Logic("Earned").GetPoints(), 5);
  EXPECT_EQ(Logic("Wasted").GetPoints(), 3);
  EXPECT_EQ(Logic("Gifts").GetPoints(), 1);
  EXPECT_EQ(Logic("Flat").GetPoints(), 2);
  EXPECT_EQ(Logic("Clothes").GetPoints(), 1);
}

struct IdCase {
  std::string achievement;  // the one the purchase is meant for
  std::string characterId;
  std::string upgradeId;  // none for a cloth
  bool counts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IdCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const IdCase& c, std::ostream* out) { *out << c.achievement << " " << c.characterId << " " << c.upgradeId; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one the fixture already has.
class AchievementIdCaseTest : public AchievementsProviderTest, public ::testing::WithParamInterface<IdCase> {};

// Anna's beauty group, flat group and clothes: a purchase counts for its own achievement or none.
TEST_P(AchievementIdCaseTest, GroupIdsMatchInAnyCaseCharacterIdsExactly) {
  const IdCase& c = GetParam();
  Make(OneOfEachKind());
  if (c.achievement == "Clothes") {
    bus.Publish(ClothesUpgradeAchievementRequest{.characterId = c.characterId});
  } else {
    bus.Publish(UpgradeAchievementRequest{.characterId = c.characterId, .upgradeId = c.upgradeId});
  }
  // All three tallies are read in every case, so a purchase that lands on the wrong achievement
  // fails too. For the flat case with anna_FLAT the expected points are Gifts 0, Flat 1, Clothes
  // 0; for a case that must not count, all three stay 0. Since c.achievement is a std::string, the
  // comparison is by content and not by pointer.
  for (const char* name : {"Gifts", "Flat", "Clothes"}) {
    EXPECT_EQ(Logic(name).GetPoints(), c.counts && name == c.achievement ? 1 : 0) << name;
  }
}

// The refused ids are near misses: another letter case or a trailing space in the character id,
// and a group id that merely begins with the right one, Anna_Beauty2. They would slip through a
// match that trimmed, ignored case for the character or compared prefixes.
INSTANTIATE_TEST_SUITE_P(
    Cases, AchievementIdCaseTest,
    ::testing::Values(IdCase{"Gifts", "Anna", "Anna_Beauty", true}, IdCase{"Gifts", "Anna", "anna_beauty", true},
                      IdCase{"Gifts", "Anna", "ANNA_BEAUTY", true}, IdCase{"Gifts", "anna", "Anna_Beauty", false},
                      IdCase{"Gifts", "Anna ", "Anna_Beauty", false}, IdCase{"Gifts", "Anna", "Anna_Beauty2", false},
                      IdCase{"Flat", "Anna", "anna_FLAT", true}, IdCase{"Flat", "ANNA", "Anna_Flat", false},
                      IdCase{"Clothes", "Anna", "", true}, IdCase{"Clothes", "anna", "", false}));

// The disabled record stands between two enabled ones, so the list must close the gap and still
// keep the settings' order, A then B.
TEST_F(AchievementsProviderTest, ADisabledRecordIsNeitherListedNorCounted) {
  auto off = Earned("Off", ResourceType::Money, {Level(10)});
  off->isDisable = true;
  Make(Settings(Earned("A", ResourceType::Money, {Level(10)}), std::move(off),
                Earned("B", ResourceType::Money, {Level(10)})));
  ASSERT_EQ(provider->mainAchievementsLogics.size(), 2u);
  EXPECT_EQ(provider->mainAchievementsLogics[0]->GetAchievementData().name, "A");
  EXPECT_EQ(provider->mainAchievementsLogics[1]->GetAchievementData().name, "B");
  EXPECT_FALSE(provider->allAchievementLogics.contains("Off"));
  // 30 is well past the threshold of 10 that all three records share, so Off would have stored
  // points or a level if anything still counted for it. A reaching level 1 proves that the message
  // did arrive.
  bus.Publish(ResourceEarnedMessage{ResourceType::Money, 30});
  EXPECT_EQ(Stored("Off.points"), 0);
  EXPECT_EQ(Stored("Off.level"), 0);
  EXPECT_EQ(Stored("A.level"), 1);
}

// Money has three levels of one point each and reaches level 3 with no reward taken, yet adds just
// one to the count. With Crystals that makes 2, while Energy, short of its 9 points, adds none.
// Taking the Crystals reward leaves Money alone, so the count drops to 1.
TEST_F(AchievementsProviderTest, CountsTheAchievementsWaitingNotTheirLevels) {
  Make(Settings(Earned("Money", ResourceType::Money, {Level(1), Level(1), Level(1)}),
                Earned("Crystals", ResourceType::Crystals, {Level(1)}), Earned("Energy", ResourceType::Energy, {Level(9)})));
  EXPECT_FALSE(provider->IsAnyMainAchievementWaitingForReward());
  EXPECT_EQ(provider->GetMainAchievementWaitingForRewardCount(), 0);
  for (int i = 0; i < 3; ++i) bus.Publish(ResourceEarnedMessage{ResourceType::Money, 1});
  bus.Publish(ResourceEarnedMessage{ResourceType::Crystals, 1});
  EXPECT_EQ(Logic("Money").GetLevel(), 3);
  EXPECT_EQ(provider->GetMainAchievementWaitingForRewardCount(), 2);
  Logic("Crystals").ReceiveNextLevel();
  EXPECT_EQ(provider->GetMainAchievementWaitingForRewardCount(), 1);
  EXPECT_TRUE(provider->IsAnyMainAchievementWaitingForReward());
}

TEST_F(AchievementsProviderTest, AnswersTheQueryForItself) {
  Make(OneOfEachKind());
  // The query is const and is still filled in by whoever handles it, so its result field has to
  // remain writable through a const reference. The answer is read right after Publish, which
  // relies on the bus delivering before it returns.
  const GetAchievementsProvider query;
  bus.Publish(query);
  EXPECT_EQ(query.achievementsProvider, provider.get());
  EXPECT_EQ(Logic("Flat").achievementsProvider, provider.get());
}

// A record kind the game has no logic for.
class UnpairedAchievementData : public AchievementData {};

TEST_F(AchievementsProviderTest, ARecordKindWithoutLogicCannotBeMade) {
  Make(Settings());
  UnpairedAchievementData data;
  data.name = "Odd";
  data.levels = {Level(1)};
  try {
    // The call goes straight to the factory method because the provider itself was made from empty
    // settings. Only std::logic_error is caught, so an exception of another kind also fails the
    // test, and the error must name the type of the record it refused.
    provider->GenerateAchievementLogic(data);
    FAIL() << "made a logic for a kind without one";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("UnpairedAchievementData"), std::string::npos) << error.what();
  }
}

}  // namespace
