// The authored characters: one file each, in file-name order, read strictly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/di/Registry.h"
#include "game/characters/NpcSettings.h"
#include "game/startup/SettingsInstaller.h"
#include "tests/engine/data/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const char* const kAnna = R"({
  "id": "Anna",
  "content": [
    {"id": "Anna_1", "preview": "Art/A1p.png", "content": "Art/A1.png", "Type": "Photo", "cost": 0,
     "costType": "Crystals", "reward": {"count": 10, "type": "Money"}},
    {"id": "Anna_2", "preview": "Art/A2p.png", "content": "Art/A2.png", "Type": "Video", "cost": 5,
     "costType": "Money", "reward": {"count": 0, "type": "Default"}}
  ],
  "animatedContent": [{"id": "Anna_2", "animation": "Art/A2Loop.json"}],
  "iconCharacter": "Art/AnnaIcon.png",
  "skeleton": "Art/Skeleton.json",
  "clothes": [{"id": "Anna_cloth", "icon": "Art/Cloth.png", "price": 0, "resourceType": "Money", "skinName": "casual",
               "captionKey": "Wardrobe.Anna_cloth"}],
  "BeautyUpgrades": {"id": "Anna_Beauty", "icon": "Art/Beauty.png", "upgrades": []},
  "EducationUpgrades": {"id": "Anna_Education", "icon": "Art/Education.png", "upgrades": []},
  "FlatUpgrades": {"id": "Anna_Flat", "icon": "Art/Flat.png", "upgrades": [
    {"caption": "Anna.Sofa", "icon": "Art/Sofa.png", "price": 10, "background": "Art/Room1.png"},
    {"caption": "Anna.Lamp", "icon": "Art/Lamp.png", "price": 20, "background": "Art/Room2.png"}]}
})";

const char* const kBella = R"({"id": "Bella", "iconCharacter": "Art/BellaIcon.png", "content": [],
  "animatedContent": [],
  "skeleton": "Art/Skeleton.json",
  "clothes": [{"id": "Bella_cloth", "icon": "Art/Cloth.png", "price": 0, "resourceType": "Money", "skinName": "casual",
               "captionKey": "Wardrobe.Bella_cloth"}],
  "BeautyUpgrades": {"id": "Bella_Beauty", "icon": "Art/Beauty.png", "upgrades": []},
  "EducationUpgrades": {"id": "Bella_Education", "icon": "Art/Education.png", "upgrades": []},
  "FlatUpgrades": {"id": "Bella_Flat", "icon": "Art/Flat.png", "upgrades": []}})";

// The shipped settings with characters of the test's own.
class ContentDir {
 public:
  ContentDir() {
    fs::copy(fs::path(HEARTLINE_CONTENT_DIR) / "Settings", dir.Path() / "Settings", fs::copy_options::recursive);
    // the dialogue files the localisation record names
    fs::copy(fs::path(HEARTLINE_CONTENT_DIR) / "Dialogue", dir.Path() / "Dialogue", fs::copy_options::recursive);
    fs::create_directories(dir.Path() / "Characters");
    fs::create_directories(dir.Path() / "Art");
    std::ofstream(dir.Path() / "Art" / "Skeleton.json")
        << R"({"defaultSkin": "casual", "skins": {"casual": "Art/Casual.png"}, "animations": {}})";
    std::ofstream(dir.Path() / "Art" / "A2Loop.json") << R"({"defaultSkin": "still", "startingAnimation": "loop", "skins": {"still": "Art/A2.png"}, "animations": {"loop": {"duration": 2, "loop": true}}})";
  }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir.Path() / "Characters" / name) << text;
  }

  std::vector<NpcSettings> Load() const {
    engine::Registry registry;
    SettingsInstaller(dir.Path()).InstallBindings(registry);
    return registry.Resolve<std::vector<NpcSettings>>();
  }

  engine::TempDir dir;
};

TEST(CharacterSettingsTest, ReadsEveryFieldInFileNameOrder) {
  ContentDir content;
  content.Write("02_Bella.json", kBella);
  content.Write("01_Anna.json", kAnna);
  content.Write("README.md", "not a character");

  const std::vector<NpcSettings> characters = content.Load();
  ASSERT_EQ(characters.size(), 2u);
  EXPECT_EQ(characters[0].id, "Anna");
  EXPECT_EQ(characters[1].id, "Bella");

  const NpcSettings& anna = characters[0];
  ASSERT_EQ(anna.content.size(), 2u);
  const NpcContent& video = anna.content[1];
  EXPECT_EQ(video.id, "Anna_2");
  EXPECT_EQ(video.preview.path, "Art/A2p.png");
  EXPECT_EQ(video.content.path, "Art/A2.png");
  EXPECT_EQ(video.Type, ContentType::Video);
  EXPECT_EQ(video.cost, 5);
  EXPECT_EQ(video.costType, ResourceType::Money);
  EXPECT_EQ(anna.content[0].reward.count, 10);
  EXPECT_EQ(anna.content[0].reward.type, ResourceType::Money);
  ASSERT_EQ(anna.animatedContent.size(), 1u);
  EXPECT_EQ(anna.animatedContent[0].id, "Anna_2");
  EXPECT_EQ(anna.animatedContent[0].content.path, "Art/A2.png");  // the loop's own picture
  ASSERT_EQ(anna.FlatUpgrades.upgrades.size(), 2u);
  EXPECT_EQ(anna.FlatUpgrades.upgrades[1].background.path, "Art/Room2.png");
}

TEST(CharacterSettingsTest, AContentFolderWithoutCharactersHasNone) {
  ContentDir content;
  fs::remove(content.dir.Path() / "Characters");
  EXPECT_TRUE(content.Load().empty());
}

struct BrokenCharacter {
  std::string name;
  std::string patch;  // a JSON Patch applied to Anna; empty: `text` is Anna's whole file
  std::string text;
  std::vector<std::string> expected;  // parts of the error message
};

void PrintTo(const BrokenCharacter& broken, std::ostream* out) { *out << broken.name; }

class BrokenCharacterTest : public ::testing::TestWithParam<BrokenCharacter> {};

TEST_P(BrokenCharacterTest, FailsNamingFileAndField) {
  const BrokenCharacter& broken = GetParam();
  ContentDir content;
  content.Write("01_Anna.json", broken.patch.empty() ? broken.text
                                                     : nlohmann::json::parse(kAnna)
                                                           .patch(nlohmann::json::parse(broken.patch))
                                                           .dump());
  content.Write("02_Bella.json", kBella);
  try {
    content.Load();
    FAIL() << "loaded a broken character";
  } catch (const engine::DataError& error) {
    for (const std::string& part : broken.expected) EXPECT_THAT(error.what(), HasSubstr(part));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCharacterTest,
    ::testing::Values(
        BrokenCharacter{"Malformed", "", R"({"id": "Anna",)", {"01_Anna.json", "parse error"}},
        BrokenCharacter{"NotAnObject", "", "[]", {"01_Anna.json", "object"}},
        BrokenCharacter{"MissingId", R"([{"op": "remove", "path": "/id"}])", "", {"01_Anna.json", "'id'", "missing"}},
        BrokenCharacter{"EmptyId", R"([{"op": "replace", "path": "/id", "value": ""}])", "", {"01_Anna.json", "'id'"}},
        BrokenCharacter{"DuplicateCharacterId", R"([{"op": "replace", "path": "/id", "value": "Bella"}])", "",
                        {"Bella.json", "'id'", "Bella"}},
        BrokenCharacter{"ContentNotAList", R"([{"op": "replace", "path": "/content", "value": {}}])", "",
                        {"01_Anna.json", "'content'", "array"}},
        BrokenCharacter{"UnknownContentType", R"([{"op": "replace", "path": "/content/1/Type", "value": "Song"}])", "",
                        {"01_Anna.json", "content[1]", "'Type'", "Song"}},
        BrokenCharacter{"FractionalCost", R"([{"op": "replace", "path": "/content/0/cost", "value": 2.5}])", "",
                        {"01_Anna.json", "content[0]", "'cost'", "integer"}},
        BrokenCharacter{"MissingReward", R"([{"op": "remove", "path": "/content/0/reward"}])", "",
                        {"01_Anna.json", "content[0]", "'reward'", "missing"}},
        BrokenCharacter{"UnknownRewardType",
                        R"([{"op": "replace", "path": "/content/0/reward/type", "value": "Gold"}])", "",
                        {"01_Anna.json", "content[0]: reward", "'type'", "Gold"}},
        BrokenCharacter{"DuplicateContentId", R"([{"op": "replace", "path": "/content/0/id", "value": "Anna_2"}])", "",
                        {"01_Anna.json", "content[1]", "Anna_2"}},
        BrokenCharacter{"AnimationOfNoContent",
                        R"([{"op": "replace", "path": "/animatedContent/0/id", "value": "Anna_9"}])", "",
                        {"01_Anna.json", "animatedContent[0]", "Anna_9"}},
        BrokenCharacter{"MissingFlatUpgrades", R"([{"op": "remove", "path": "/FlatUpgrades"}])", "",
                        {"01_Anna.json", "'FlatUpgrades'", "missing"}},
        BrokenCharacter{"MissingBackground", R"([{"op": "remove", "path": "/FlatUpgrades/upgrades/1/background"}])", "",
                        {"01_Anna.json", "FlatUpgrades: upgrades[1]", "'background'", "missing"}}),
    [](const ::testing::TestParamInfo<BrokenCharacter>& info) { return info.param.name; });

}  // namespace
