// The shipped wheel tables and how a broken one stops start-up, naming the file and the field.
#include "game/wheel/RouletteSettingsReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/support/BrokenFile.h"
#include "tests/game/support/ContentCopy.h"

namespace {

namespace fs = std::filesystem;

// The authored file itself, so the shipped test judges real content; the broken cases patch a
// ContentCopy instead.
const fs::path kShipped = fs::path(HEARTLINE_CONTENT_DIR) / "Settings" / "RouletteSettings.json";

// Adds up the rates of all cells of one kind, since a kind may hold several: two cells of 10 and 5
// give 15. A kind with no cell gives 0, the same as one whose cells all have rate 0, so a result
// above 0 shows that the wheel can land on it.
int Chance(const RouletteSettings& settings, RouletteRewardType type) {
  int chance = 0;
  for (const RouletteRateData& cell : settings.rouletteRateSettings.datas) {
    if (cell.rewardType == type) chance += cell.spawnRate;
  }
  return chance;
}

// What the wheel screen, the event bar and the period need of the authored tables beyond what the
// reader checks.
TEST(ShippedRouletteSettingsTest, EightCellsOfEveryKindFourToSixMilestonesAndAPeriodUnderADay) {
  const RouletteSettings settings = RouletteSettingsReader::Read(kShipped);

  EXPECT_EQ(settings.rouletteRateSettings.datas.size(), 8u);
  for (const RouletteRewardType type : {RouletteRewardType::Jackpot, RouletteRewardType::Money,
                                        RouletteRewardType::Crystals, RouletteRewardType::Energy,
                                        RouletteRewardType::EventValue}) {
    EXPECT_GT(Chance(settings, type), 0) << ToString(type);
  }
  // The limit of 5 holds for the kind as a whole, not for each cell: two Flirt cells of 3 would
  // make 6 and fail.
  for (const RouletteRewardType type : {RouletteRewardType::Flirt, RouletteRewardType::Dialoge}) {
    EXPECT_GT(Chance(settings, type), 0) << ToString(type);
    EXPECT_LE(Chance(settings, type), 5) << ToString(type) << ": a cell that pays nothing comes rarely";
  }
  // Both bounds are inclusive, so 4, 5 and 6 milestones pass.
  EXPECT_GE(settings.rouletteRewardSettings.datas.size(), 4u);
  EXPECT_LE(settings.rouletteRewardSettings.datas.size(), 6u);
  EXPECT_GT(settings.rewardEventValue, 0);
  // In seconds, and strict: a period of exactly 86400 fails. The lower end is left to the reader,
  // which refuses 0 and -60 in the cases below.
  EXPECT_LT(settings.updateEventTime, 24 * 3600);
  EXPECT_FALSE(settings.jackpotWinSprite.IsEmpty());
}

// One run per BrokenFile: a case name, a JSON patch for the settings file and the fragments
// expected in the error.
class BrokenRouletteSettingsTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenRouletteSettingsTest, FailsNamingTheFileAndTheField) {
  // Made anew for each case, so the damage of one does not carry over to the next.
  const ContentCopy dir{"Settings"};
  dir.Patch("Settings/RouletteSettings.json", GetParam().patch);
  const fs::path file = dir / "Settings/RouletteSettings.json";
  // The settings read are dropped, as only the failure counts. The path passed here is the patched
  // copy's, so an error naming another file does not match.
  ExpectDataError([&] { RouletteSettingsReader::Read(file); }, file, GetParam().expected);
}

// Stops before the field name, which each case gives as its own fragment. The index must agree
// with the /datas/2/ in the patch paths, as datas[1] must for the milestones.
constexpr const char* kCell = "rouletteRateSettings: datas[2]: field";
constexpr const char* kMilestone = "rouletteRewardSettings: datas[1]: field";

// Each patch spoils one rule and leaves the rest valid, so the numbers lean on the shipped table.
// Cell 1 has rate 26: 25 makes the sum 99 and 27 makes it 101. Cell 2 has 16, so -4 takes 20 away
// and 46 in cell 1 gives it back; the sum stays 100 and only the sign is wrong. Cell 1 stands at
// 45 degrees, which cell 3 is moved onto. Retuning those cells means updating these cases. Patch
// values are raw JSON, so text needs its own quotes, and case names must be unique because they
// become test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRouletteSettingsTest,
    ::testing::Values(
        BrokenFile{"FractionalAngle", ReplacePatch("/rouletteRateSettings/datas/2/degrees", "90.5"),
                    {kCell, "'degrees'", "90.5"}},
        BrokenFile{"NegativeAngle", ReplacePatch("/rouletteRateSettings/datas/2/degrees", "-1"), {kCell, "'degrees'"}},
        BrokenFile{"AFullTurn", ReplacePatch("/rouletteRateSettings/datas/2/degrees", "360"), {kCell, "'degrees'"}},
        BrokenFile{"AngleAsText", ReplacePatch("/rouletteRateSettings/datas/2/degrees", R"("90")"),
                    {kCell, "'degrees'", "number"}},
        BrokenFile{"TwoCellsAtOneAngle", ReplacePatch("/rouletteRateSettings/datas/3/degrees", "45"),
                    {"rouletteRateSettings: datas[3]: field 'degrees'", "45", "datas[1]"}},
        BrokenFile{"ChancesShortOfAHundred", ReplacePatch("/rouletteRateSettings/datas/1/spawnRate", "25"),
                    {"rouletteRateSettings: field 'datas'", "99"}},
        BrokenFile{"ChancesOverAHundred", ReplacePatch("/rouletteRateSettings/datas/1/spawnRate", "27"),
                    {"rouletteRateSettings: field 'datas'", "101"}},
        // Adds up to 100 only with a negative chance.
        BrokenFile{"NegativeChance",
                    R"([{"op": "replace", "path": "/rouletteRateSettings/datas/2/spawnRate", "value": -4},
                        {"op": "replace", "path": "/rouletteRateSettings/datas/1/spawnRate", "value": 46}])",
                    {kCell, "'spawnRate'", "-4"}},
        BrokenFile{"UnknownCellKind", ReplacePatch("/rouletteRateSettings/datas/2/rewardType", R"("Kiss")"),
                    {kCell, "'rewardType'", "Kiss"}},
        BrokenFile{"RateTableAsList", ReplacePatch("/rouletteRateSettings", "[]"),
                    {"field 'rouletteRateSettings'", "object"}},
        BrokenFile{"NoMilestones", ReplacePatch("/rouletteRewardSettings/datas", "[]"),
                    {"rouletteRewardSettings: field 'datas'", "at least one"}},
        BrokenFile{"MilestoneOfNoPoints", ReplacePatch("/rouletteRewardSettings/datas/1/maxValue", "0"),
                    {kMilestone, "'maxValue'"}},
        BrokenFile{"MilestonePayingTheJackpot", ReplacePatch("/rouletteRewardSettings/datas/1/rewardType", R"("Jackpot")"),
                    {kMilestone, "'rewardType'", "Jackpot"}},
        BrokenFile{"MilestonePayingEventPoints",
                    ReplacePatch("/rouletteRewardSettings/datas/1/rewardType", R"("EventValue")"),
                    {kMilestone, "'rewardType'", "EventValue"}},
        BrokenFile{"MilestoneRewardWithoutItsIcon",
                    R"([{"op": "remove", "path": "/eventRewardsDatas/2"}])",
                    {"field 'eventRewardsDatas'", "Crystals", "datas[2]"}},
        BrokenFile{"PeriodOfNoTime", ReplacePatch("/updateEventTime", "0"), {"field 'updateEventTime'"}},
        BrokenFile{"NegativePeriod", ReplacePatch("/updateEventTime", "-60"), {"field 'updateEventTime'", "-60"}},
        BrokenFile{"NoJackpotPicture", R"([{"op": "remove", "path": "/jackpotWinSprite"}])",
                    {"field 'jackpotWinSprite'", "missing"}}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

}  // namespace
