// Reading the achievement records: every kind with its own fields, the order by name across
// subfolders, and the strict refusals, each naming the file (both files for a name used twice)
// and the field.
#include "game/achievements/AchievementDataReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/support/ContentCopy.h"

namespace {

namespace fs = std::filesystem;

// Anna's gifts: two levels, the second paying two rewards.
constexpr const char* kGifts = R"({
  "kind": "UpgradeMadeAchievementData",
  "characterId": "Anna",
  "upgrade": "Anna_Beauty",
  "captionKey": "Achievements.Gifts.Caption",
  "descriptionKey": "Achievements.Gifts.Description",
  "image": "Art/Achievements/Gifts.svg",
  "isInfinite": false,
  "isDisable": false,
  "levels": [
    { "pointsCount": 1, "rewards": [{ "rewardCount": 5, "rewardType": "Crystals" }] },
    { "pointsCount": 2, "rewards": [{ "rewardCount": 0, "rewardType": "Money" }, { "rewardCount": 9, "rewardType": "Jackpot" }] }
  ]
})";

// The cast that characterId and upgrade are checked against. Anna is its only character. A gifts
// record may name either of her upgradeGroups, and a flat record must name her flatGroup.
const CastUpgradeGroups kCast{{"Anna", {.upgradeGroups = {"Anna_Beauty", "Anna_Education"}, .flatGroup = "Anna_Flat"}}};

// Each test writes records into a temporary folder and then reads the whole folder, either through
// Read for the settings or through Refusal for the error text.
class AchievementDataReaderTest : public ::testing::Test {
 protected:
  // A record under the folder at `relative`: kGifts with `patch` (a JSON Patch) applied.
  void Write(const std::string& relative, const std::string& patch = "") const { WriteText(relative, Patched(kGifts, patch)); }
  // The parent folders are made first because an ofstream does not create them. The stream is a
  // temporary, so it is flushed and closed by the end of the statement, before a read can follow.
  void WriteText(const std::string& relative, const std::string& text) const {
    fs::create_directories((folder / relative).parent_path());
    std::ofstream(folder / relative) << text;
  }
  AchievementSettings Read() const { return AchievementDataReader::Read(folder, kCast); }
  // The error the folder's records are refused with; empty when they are read.
  std::string Refusal() const {
    // Only DataError is turned into text; an exception of another type escapes and fails the test.
    try {
      Read();
    } catch (const engine::DataError& error) {
      return error.what();
    }
    return "";
  }

  engine::TempDir temp;
  // Just a path: the folder comes into being with the first WriteText, and AMissingFolderHoldsNone
  // depends on that. It is built from temp, so temp has to be declared before it.
  fs::path folder = temp / "Achievements";
};

TEST_F(AchievementDataReaderTest, ReadsEveryKindWithItsOwnFields) {
  Write("Gifts.json");
  // Kind and upgrade change together, because a flat record that keeps Anna_Beauty is refused, as
  // the case TheBeautyGroupForTheFlat shows.
  Write("Flat.json", R"([{"op": "replace", "path": "/kind", "value": "FlatUpgradeMadeAchievementData"},
                         {"op": "replace", "path": "/upgrade", "value": "Anna_Flat"},
                         {"op": "replace", "path": "/isInfinite", "value": true}])");
  Write("Clothes.json", R"([{"op": "replace", "path": "/kind", "value": "ClothesUpgradeMadeAchievementData"},
                            {"op": "remove", "path": "/upgrade"}])");
  // The patch leaves characterId and upgrade from kGifts in place, and the record is accepted with
  // them.
  Write("Earned.json", R"([{"op": "replace", "path": "/kind", "value": "ResourcesEarnedAchievementData"},
                           {"op": "add", "path": "/resourceType", "value": "Energy"}])");
  Write("Wasted.json", R"([{"op": "replace", "path": "/kind", "value": "ResourcesWasteAchievementData"},
                           {"op": "add", "path": "/resourceType", "value": "Crystals"},
                           {"op": "replace", "path": "/isDisable", "value": true}])");
  const AchievementSettings settings = Read();
  // An assertion rather than an expectation, since the indexing below would run past the end of a
  // shorter list.
  ASSERT_EQ(settings.achievements.size(), 5u);
  // The indices follow the order by name: Clothes, Earned, Flat, Gifts, Wasted. A dynamic_cast to
  // a reference throws std::bad_cast on a mismatch, so these lines also check that each kind
  // produced its own type.
  const auto& clothes = dynamic_cast<const ClothesUpgradeMadeAchievementData&>(*settings.achievements[0]);
  const auto& earned = dynamic_cast<const ResourcesEarnedAchievementData&>(*settings.achievements[1]);
  const auto& flat = dynamic_cast<const FlatUpgradeMadeAchievementData&>(*settings.achievements[2]);
  const auto& gifts = dynamic_cast<const UpgradeMadeAchievementData&>(*settings.achievements[3]);
  const auto& wasted = dynamic_cast<const ResourcesWasteAchievementData&>(*settings.achievements[4]);

  // The JSON has no name field; the name is the file's name without its extension.
  EXPECT_EQ(gifts.name, "Gifts");
  EXPECT_EQ(gifts.characterId, "Anna");
  EXPECT_EQ(gifts.upgrade, "Anna_Beauty");
  EXPECT_EQ(gifts.captionKey, "Achievements.Gifts.Caption");
  EXPECT_EQ(gifts.descriptionKey, "Achievements.Gifts.Description");
  EXPECT_EQ(gifts.image.path, "Art/Achievements/Gifts.svg");
  EXPECT_FALSE(gifts.isInfinite);
  EXPECT_FALSE(gifts.isDisable);
  ASSERT_EQ(gifts.levels.size(), 2u);
  EXPECT_EQ(gifts.levels[0].pointsCount, 1);
  ASSERT_EQ(gifts.levels[1].rewards.size(), 2u);
  EXPECT_EQ(gifts.levels[1].pointsCount, 2);
  // A reward of 0 is valid; the refusal cases show that -1 is not.
  EXPECT_EQ(gifts.levels[1].rewards[0].rewardCount, 0);
  EXPECT_EQ(gifts.levels[1].rewards[0].rewardType, ResourceType::Money);
  EXPECT_EQ(gifts.levels[1].rewards[1].rewardType, ResourceType::Jackpot);
  EXPECT_EQ(flat.upgrade, "Anna_Flat");
  EXPECT_TRUE(flat.isInfinite);
  EXPECT_EQ(clothes.characterId, "Anna");
  EXPECT_EQ(earned.resourceType, ResourceType::Energy);
  EXPECT_EQ(wasted.resourceType, ResourceType::Crystals);
  EXPECT_TRUE(wasted.isDisable) << "read all the same: the provider leaves it out";
}

// The subfolders do not become part of the name: Deep/Er/a.json is simply "a". The text file is
// not valid JSON, so the read succeeds only because files without the .json extension are passed
// over.
TEST_F(AchievementDataReaderTest, ListsTheRecordsByNameWhateverTheirFolder) {
  Write("b.json");
  Write("Deep/Er/a.json");
  Write("c.json");
  WriteText("notes.txt", "not a record");
  const AchievementSettings settings = Read();
  std::vector<std::string> names;
  for (const auto& record : settings.achievements) names.push_back(record->name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
}

// Nothing has been written, so the folder does not exist; the result is an empty list, not an
// error.
TEST_F(AchievementDataReaderTest, AMissingFolderHoldsNone) {
  EXPECT_TRUE(Read().achievements.empty());
}

// Since a name is only the file's own name, equal names in different folders collide. The message
// is searched for its three parts, which leaves the order of the two files open.
TEST_F(AchievementDataReaderTest, ANameUsedTwiceIsRefusedNamingBothFiles) {
  Write("Gifts.json");
  Write("Other/Gifts.json");
  const std::string error = Refusal();
  EXPECT_NE(error.find((folder / "Gifts.json").string()), std::string::npos) << error;
  EXPECT_NE(error.find((folder / "Other" / "Gifts.json").string()), std::string::npos) << error;
  EXPECT_NE(error.find("'Gifts'"), std::string::npos) << error;
}

struct RefusalCase {
  std::string name;
  // A JSON Patch on kGifts that breaks a single thing, so the rest of the record cannot be the
  // cause of the refusal.
  std::string patch;
  std::string error;  // after "<file>: "
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class AchievementRefusalTest : public AchievementDataReaderTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(AchievementRefusalTest, NamesTheFileAndTheField) {
  Write("Gifts.json", GetParam().patch);
  // Compares the complete message, so its wording, the file prefix and the route to the field are
  // all fixed.
  EXPECT_EQ(Refusal(), (folder / "Gifts.json").string() + ": " + GetParam().error);
}

// The expected route mirrors the patch path, both counting from zero:
// /levels/1/rewards/1/rewardCount is reported as "levels[1]: rewards[1]: field 'rewardCount'". Ids
// match by exact case, so 'anna' is not Anna, and 1.5 points are refused rather than rounded. The
// last two cases change only the kind, which makes fields that suited a gifts record wrong or
// insufficient.
INSTANTIATE_TEST_SUITE_P(
    Records, AchievementRefusalTest,
    ::testing::Values(
        RefusalCase{"NoLevels", R"([{"op": "replace", "path": "/levels", "value": []}])",
                    "field 'levels': needs at least one level"},
        RefusalCase{"ALevelOfNoPoints", R"([{"op": "replace", "path": "/levels/1/pointsCount", "value": 0}])",
                    "levels[1]: field 'pointsCount': must be at least 1"},
        RefusalCase{"ALevelOfNegativePoints", R"([{"op": "replace", "path": "/levels/0/pointsCount", "value": -5}])",
                    "levels[0]: field 'pointsCount': must be at least 1"},
        RefusalCase{"ANegativeReward", R"([{"op": "replace", "path": "/levels/1/rewards/1/rewardCount", "value": -1}])",
                    "levels[1]: rewards[1]: field 'rewardCount': must not be negative"},
        RefusalCase{"AnUnknownRewardType", R"([{"op": "replace", "path": "/levels/0/rewards/0/rewardType", "value": "Gems"}])",
                    "levels[0]: rewards[0]: field 'rewardType': unknown name 'Gems'"},
        RefusalCase{"AnUnknownKind", R"([{"op": "replace", "path": "/kind", "value": "GiftAchievement"}])",
                    "field 'kind': unknown kind 'GiftAchievement'"},
        RefusalCase{"NoCaption", R"([{"op": "remove", "path": "/captionKey"}])", "field 'captionKey': missing"},
        RefusalCase{"NoPicture", R"([{"op": "replace", "path": "/image", "value": ""}])",
                    "field 'image': must name a picture"},
        RefusalCase{"PointsOfTheWrongKind", R"([{"op": "replace", "path": "/levels/0/pointsCount", "value": 1.5}])",
                    "levels[0]: field 'pointsCount': expected integer"},
        RefusalCase{"AnUnknownCharacter", R"([{"op": "replace", "path": "/characterId", "value": "anna"}])",
                    "field 'characterId': no character has the id 'anna'"},
        RefusalCase{"TheFlatGroupForGifts", R"([{"op": "replace", "path": "/upgrade", "value": "Anna_Flat"}])",
                    "field 'upgrade': 'Anna_Flat' is neither of Anna's beauty and education groups"},
        RefusalCase{"TheBeautyGroupForTheFlat",
                    R"([{"op": "replace", "path": "/kind", "value": "FlatUpgradeMadeAchievementData"}])",
                    "field 'upgrade': 'Anna_Beauty' is not Anna's flat group"},
        RefusalCase{"AnEarnedRecordWithoutItsResource",
                    R"([{"op": "replace", "path": "/kind", "value": "ResourcesEarnedAchievementData"}])",
                    "field 'resourceType': missing"}),
    [](const auto& info) { return info.param.name; });

// Written as raw text because the object is cut off after its first field. The message has to
// start with the file and "parse error", and what follows is left open.
TEST_F(AchievementDataReaderTest, ABrokenFileIsRefusedByName) {
  WriteText("Gifts.json", R"({"kind": "UpgradeMadeAchievementData",)");
  const std::string error = Refusal();
  EXPECT_EQ(error.rfind((folder / "Gifts.json").string() + ": parse error", 0), 0u) << error;
}

}  // namespace
