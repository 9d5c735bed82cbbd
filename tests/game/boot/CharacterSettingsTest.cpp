// The authored characters: one file each, in file-name order, read strictly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/di/Registry.h"
#include "game/characters/NpcSettings.h"
#include "game/startup/SettingsInstaller.h"
#include "tests/game/support/CharacterRecords.h"
#include "tests/game/support/ContentCopy.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The shipped settings with the authored characters instead of the shipped ones.
class ContentDir {
 public:
  // Changes files on disk and no member, so the call can be const; it has an effect only on a
  // later Load.
  void Write(const std::string& name, const std::string& text) const { characters.Write(name, text); }

  // Each call installs the settings into a new registry and reads the folder as it is then, so
  // files must be written or removed first. The list is returned by value and outlives the local
  // registry.
  std::vector<NpcSettings> Load() const {
    engine::Registry registry;
    SettingsInstaller(folder.Path()).InstallBindings(registry);
    return registry.Resolve<std::vector<NpcSettings>>();
  }

  // Must stay declared before characters: members are built in declaration order, and the
  // initialiser of characters takes this folder's path.
  ContentCopy folder{"Settings", "Dialogue"};  // the dialogue files the localisation record names
  CharacterFiles characters{folder.Path()};
};

TEST(CharacterSettingsTest, ReadsEveryFieldInFileNameOrder) {
  ContentDir content;
  // Bella is written before Anna, so the order expected below can come from the file names but not
  // from the order of writing.
  content.Write("02_Bella.json", kBellaFile);
  content.Write("01_Anna.json", kAnnaFile);
  // The size check below expects two characters, so a file that is not a character record must be
  // passed over and not reported as broken.
  content.Write("README.md", "not a character");

  const std::vector<NpcSettings> characters = content.Load();
  ASSERT_EQ(characters.size(), 2u);
  EXPECT_EQ(characters[0].id, "Anna");
  EXPECT_EQ(characters[1].id, "Bella");

  const NpcSettings& anna = characters[0];
  ASSERT_EQ(anna.content.size(), 4u);
  const NpcContent& video = anna.content[1];
  EXPECT_EQ(video.id, "Anna_2");
  EXPECT_EQ(video.preview.path, "Art/A2p.svg");
  EXPECT_EQ(video.content.path, "Art/A2.svg");
  EXPECT_EQ(video.Type, ContentType::Video);
  EXPECT_EQ(video.cost, 5);
  EXPECT_EQ(video.costType, ResourceType::Money);
  EXPECT_EQ(anna.content[0].reward.count, 10);
  EXPECT_EQ(anna.content[0].reward.type, ResourceType::Money);
  ASSERT_EQ(anna.animatedContent.size(), 1u);
  // An animated entry shares its id with a content item, here the video at content[1], yet carries
  // a picture of its own: V2.svg against A2.svg.
  EXPECT_EQ(anna.animatedContent[0].id, "Anna_2");
  EXPECT_EQ(anna.animatedContent[0].content.path, "Art/Anna/V2.svg");  // the loop's own picture
  ASSERT_EQ(anna.FlatUpgrades.upgrades.size(), 2u);
  EXPECT_EQ(anna.FlatUpgrades.upgrades[1].background.path, "Art/Anna/Room2.svg");
}

TEST(CharacterSettingsTest, AContentFolderWithoutCharactersHasNone) {
  ContentDir content;
  // The filesystem call deletes a directory only when it is empty and throws otherwise, so no
  // character may be written before this line.
  fs::remove(content.folder / "Characters");
  EXPECT_TRUE(content.Load().empty());
}

// One way to spoil Anna's file, given either as a patch to the good record or as a whole text for
// what a patch cannot express, such as cut-off JSON.
struct BrokenCharacter {
  std::string name;
  std::string patch;  // a JSON Patch applied to Anna; empty: `text` is Anna's whole file
  std::string text;
  std::vector<std::string> expected;  // parts of the error message
};

// GoogleTest finds this by argument-dependent lookup and shows the case by name in failure output
// instead of dumping its bytes.
void PrintTo(const BrokenCharacter& broken, std::ostream* out) { *out << broken.name; }

class BrokenCharacterTest : public ::testing::TestWithParam<BrokenCharacter> {};

TEST_P(BrokenCharacterTest, FailsNamingFileAndField) {
  const BrokenCharacter& broken = GetParam();
  ContentDir content;
  // An empty patch selects text: Malformed writes its cut-off JSON as it stands, while MissingId
  // removes /id from the good record.
  content.Write("01_Anna.json", broken.patch.empty() ? broken.text : Patched(kAnnaFile, broken.patch));
  // Bella stays intact and sorts second, so when Anna's id is patched to "Bella" the clash
  // surfaces at Bella.json, the later file, as that case expects.
  content.Write("02_Bella.json", kBellaFile);
  try {
    content.Load();
    // Reached only if Load returns normally. An exception of another type is not caught below and
    // fails the test as well.
    FAIL() << "loaded a broken character";
  } catch (const engine::DataError& error) {
    for (const std::string& part : broken.expected) EXPECT_THAT(error.what(), HasSubstr(part));
  }
}

// Indexes count from zero, and a duplicate is blamed on its later holder: DuplicateContentId
// patches content/0 to "Anna_2", but the message must name content[1]. The last argument turns
// each name into part of the test's name, so names must be unique and free of spaces and
// punctuation.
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
