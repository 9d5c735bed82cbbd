// The shipped daily table and how a broken one stops start-up, naming the file and the field.
#include "game/daily/DailyRewardSettingsReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/game/support/BrokenFile.h"
#include "tests/game/support/ContentCopy.h"

namespace {

namespace fs = std::filesystem;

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

class BrokenDailyRewardSettingsTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenDailyRewardSettingsTest, FailsNamingTheFileAndTheField) {
  const ContentCopy dir{"Settings"};
  dir.Patch("Settings/DailyRewardSettings.json", GetParam().patch);
  const fs::path file = dir / "Settings/DailyRewardSettings.json";
  ExpectDataError([&] { DailyRewardSettingsReader::Read(file); }, file, GetParam().expected);
}

constexpr const char* kReward = "dailyRewardsDatas[1]: rewardsDatas[0]: field";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDailyRewardSettingsTest,
    ::testing::Values(
        // No day at all: there would be no last day's panel, and no day to wrap to.
        BrokenFile{"NoDays", ReplacePatch("/dailyRewardsDatas", "[]"), {"field 'dailyRewardsDatas'", "at least one"}},
        BrokenFile{"NoTable", R"([{"op": "remove", "path": "/dailyRewardsDatas"}])",
                    {"field 'dailyRewardsDatas'", "missing"}},
        BrokenFile{"ADayOfNothing", ReplacePatch("/dailyRewardsDatas/1/rewardsDatas", "[]"),
                    {"dailyRewardsDatas[1]: field 'rewardsDatas'", "at least one"}},
        BrokenFile{"EventPoints", ReplacePatch("/dailyRewardsDatas/1/rewardsDatas/0/resourceType", R"("EventValue")"),
                    {kReward, "'resourceType'", "EventValue"}},
        BrokenFile{"TheJackpot", ReplacePatch("/dailyRewardsDatas/1/rewardsDatas/0/resourceType", R"("Jackpot")"),
                    {kReward, "'resourceType'", "Jackpot"}},
        BrokenFile{"UnknownResource", ReplacePatch("/dailyRewardsDatas/1/rewardsDatas/0/resourceType", R"("Hearts")"),
                    {kReward, "'resourceType'", "Hearts"}},
        BrokenFile{"NoneOfIt", ReplacePatch("/dailyRewardsDatas/1/rewardsDatas/0/count", "0"), {kReward, "'count'", "0"}},
        BrokenFile{"ANegativeCount", ReplacePatch("/dailyRewardsDatas/1/rewardsDatas/0/count", "-20"),
                    {kReward, "'count'", "-20"}},
        BrokenFile{"NoIcon", ReplacePatch("/dailyRewardsDatas/1/rewardsDatas/0/sprite", R"("")"), {kReward, "'sprite'"}},
        BrokenFile{"CountAsText", ReplacePatch("/dailyRewardsDatas/1/rewardsDatas/0/count", R"("20")"),
                    {kReward, "'count'"}}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

}  // namespace
