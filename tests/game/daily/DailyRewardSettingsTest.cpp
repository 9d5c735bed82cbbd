// The shipped daily table and how a broken one stops start-up, naming the file and the field.
#include "game/daily/DailyRewardSettingsReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "tests/game/support/ContentCopy.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path kShipped = fs::path(HEARTLINE_CONTENT_DIR) / "Settings" / "DailyRewardSettings.json";

// A week of one to three rewards a day, paying each currency somewhere, the last day the most. The
// panels shorten amounts to whole thousands, so an amount of a thousand or more is a whole number
// of thousands, or the panel would show less than the day pays.
TEST(ShippedDailyRewardSettingsTest, SevenDaysOfOneToThreeRewardsTheLastTheRichest) {
  const DailyRewardSettings settings = DailyRewardSettingsReader::Read(kShipped);

  ASSERT_EQ(settings.DaysCount(), 7);
  std::set<ResourceType> paid;
  int lastMoney = 0;
  int mostMoneyBefore = 0;
  for (int day = 0; day < settings.DaysCount(); ++day) {
    const auto& rewards = settings.dailyRewardsDatas[static_cast<std::size_t>(day)].rewardsDatas;
    SCOPED_TRACE(day + 1);
    EXPECT_GE(rewards.size(), 1u);
    EXPECT_LE(rewards.size(), 3u);
    for (const DailyRewardData& reward : rewards) {
      paid.insert(reward.resourceType);
      EXPECT_TRUE(reward.count < 1000 || reward.count % 1000 == 0) << reward.count;
      EXPECT_TRUE(fs::is_regular_file(fs::path(HEARTLINE_CONTENT_DIR) / reward.sprite.path)) << reward.sprite.path;
      if (reward.resourceType != ResourceType::Money) continue;
      if (day == settings.DaysCount() - 1) {
        lastMoney = reward.count;
      } else {
        mostMoneyBefore = std::max(mostMoneyBefore, reward.count);
      }
    }
  }
  EXPECT_EQ(paid, (std::set{ResourceType::Money, ResourceType::Energy, ResourceType::Crystals}));
  EXPECT_GT(lastMoney, mostMoneyBefore);
}

struct BrokenTable {
  std::string name;
  std::string patch;                  // a JSON Patch applied to the shipped file
  std::vector<std::string> expected;  // parts of the error message after the file's name
};

void PrintTo(const BrokenTable& broken, std::ostream* out) { *out << broken.name; }

class BrokenDailyRewardSettingsTest : public ::testing::TestWithParam<BrokenTable> {};

TEST_P(BrokenDailyRewardSettingsTest, FailsNamingTheFileAndTheField) {
  const ContentCopy dir{"Settings"};
  dir.Patch("Settings/DailyRewardSettings.json", GetParam().patch);
  const fs::path file = dir / "Settings/DailyRewardSettings.json";
  try {
    DailyRewardSettingsReader::Read(file);
    FAIL() << "read a broken table";
  } catch (const engine::DataError& error) {
    EXPECT_THAT(error.what(), HasSubstr(file.string()));
    for (const std::string& part : GetParam().expected) EXPECT_THAT(error.what(), HasSubstr(part));
  }
}

std::string Replace(const std::string& path, const std::string& value) {
  return R"([{"op": "replace", "path": ")" + path + R"(", "value": )" + value + "}]";
}

constexpr const char* kReward = "dailyRewardsDatas[1]: rewardsDatas[0]: field";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDailyRewardSettingsTest,
    ::testing::Values(
        // No day at all: there would be no last day's panel, and no day to wrap to.
        BrokenTable{"NoDays", Replace("/dailyRewardsDatas", "[]"), {"field 'dailyRewardsDatas'", "at least one"}},
        BrokenTable{"NoTable", R"([{"op": "remove", "path": "/dailyRewardsDatas"}])",
                    {"field 'dailyRewardsDatas'", "missing"}},
        BrokenTable{"ADayOfNothing", Replace("/dailyRewardsDatas/1/rewardsDatas", "[]"),
                    {"dailyRewardsDatas[1]: field 'rewardsDatas'", "at least one"}},
        BrokenTable{"EventPoints", Replace("/dailyRewardsDatas/1/rewardsDatas/0/resourceType", R"("EventValue")"),
                    {kReward, "'resourceType'", "EventValue"}},
        BrokenTable{"TheJackpot", Replace("/dailyRewardsDatas/1/rewardsDatas/0/resourceType", R"("Jackpot")"),
                    {kReward, "'resourceType'", "Jackpot"}},
        BrokenTable{"UnknownResource", Replace("/dailyRewardsDatas/1/rewardsDatas/0/resourceType", R"("Hearts")"),
                    {kReward, "'resourceType'", "Hearts"}},
        BrokenTable{"NoneOfIt", Replace("/dailyRewardsDatas/1/rewardsDatas/0/count", "0"), {kReward, "'count'", "0"}},
        BrokenTable{"ANegativeCount", Replace("/dailyRewardsDatas/1/rewardsDatas/0/count", "-20"),
                    {kReward, "'count'", "-20"}},
        BrokenTable{"NoIcon", Replace("/dailyRewardsDatas/1/rewardsDatas/0/sprite", R"("")"), {kReward, "'sprite'"}},
        BrokenTable{"CountAsText", Replace("/dailyRewardsDatas/1/rewardsDatas/0/count", R"("20")"),
                    {kReward, "'count'"}}),
    [](const ::testing::TestParamInfo<BrokenTable>& info) { return info.param.name; });

}  // namespace
