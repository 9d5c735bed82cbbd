// The character files' wardrobe, upgrade groups and video loops, and the rules that keep the save's
// one status map unambiguous across the cast.
#include "game/characters/NpcSettingsReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>


#include "engine/data/DataError.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/support/CharacterRecords.h"
#include "tests/game/support/ContentCopy.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Broken versions of Anna's video loop, next to the sound one CharacterFiles writes.
const char* const kLoopWithoutDuration = R"({"defaultSkin": "still", "startingAnimation": "zoom",
  "skins": {"still": "Art/Anna/V2.svg"}, "animations": {"zoom": {"loop": true}}})";
// Here the loop has its duration but no startingAnimation, while the one above names its start and
// lacks a duration. Each text breaks one thing only, so a case that uses it can expect the error
// about that one field.
const char* const kLoopThatNeverStarts = R"({"defaultSkin": "still", "skins": {"still": "Art/Anna/V2.svg"},
  "animations": {"zoom": {"duration": 4, "loop": true}}})";

// Anna's video item Anna_2 moving by the loop in `file`.
std::string AnnaVideo(const std::string& file) {
  return R"([{"op": "replace", "path": "/animatedContent/0/animation", "value": ")" + file + R"("}])";
}

// The authored characters in a content folder of their own, with the broken loops beside them.
class NpcSettingsReaderTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, and the writes depend on that: an ofstream
  // creates no folders, so Art/Anna has to exist by now or nothing would be written. Each stream
  // is a temporary that closes at the end of its own statement, so the files are complete before a
  // test reads them.
  NpcSettingsReaderTest() {
    std::ofstream(dir / "Art/Anna/NoDuration.json") << kLoopWithoutDuration;
    std::ofstream(dir / "Art/Anna/NoStart.json") << kLoopThatNeverStarts;
    std::ofstream(dir / "Art/Anna/NotJson.json") << "{ zoom";
  }

  // Declared before files, which takes its path from here. Swapping the two would hand over the
  // path of an object not yet built.
  engine::TempDir dir;
  CharacterFiles files{dir.Path()};
};

// Reads one sound character and follows the values from the file into the settings. The cases of
// BrokenCastTest patch this same text, so this test also shows that their errors come from the
// patch.
TEST_F(NpcSettingsReaderTest, ReadsTheWardrobeAndTheUpgradeGroups) {
  files.Write("01_Anna.json", kAnnaFile);
  const std::vector<NpcSettings> characters = files.Read();
  // An ASSERT, because the next line indexes the first character and must not run on an empty
  // list.
  ASSERT_EQ(characters.size(), 1u);
  const NpcSettings& anna = characters[0];
  EXPECT_EQ(anna.iconCharacter.path, "Art/Anna/Icon.svg");

  ASSERT_EQ(anna.clothes.size(), 2u);
  const ClothItem& evening = anna.clothes[1];
  EXPECT_EQ(evening.id, "Anna_cloth_1");
  EXPECT_EQ(evening.icon.path, "Art/Anna/C1.svg");
  EXPECT_EQ(evening.price, 40);
  EXPECT_EQ(evening.resourceType, ResourceType::Crystals);
  EXPECT_EQ(evening.skinName, "evening");
  EXPECT_EQ(evening.captionKey, "Wardrobe.Anna_cloth_1");

  // Each group is flattened to one line: type, id and icon, then a bar with caption, icon and
  // price for each item. One comparison then covers the values together with the order of groups
  // and items.
  std::vector<std::string> groups;
  for (const IUpgradeGroup* group : anna.Upgrades()) {
    std::string line = std::string(ToString(group->Type())) + " " + group->Id() + " " + group->Icon().path;
    for (const UpgradeItem& item : group->Upgrades()) {
      line += " | " + item.caption + " " + item.icon.path + " " + std::to_string(item.price);
    }
    groups.push_back(line);
  }
  // ElementsAre checks count and order too. The groups hold 1, 2 and 1 items, which makes the 4
  // upgrade items that the FewerContentItemsThanUpgrades case counts. The book's price of 0 is
  // accepted, while the negative prices below are refused.
  EXPECT_THAT(groups, ElementsAre("Beauty Anna_Beauty Art/Beauty.svg | Upgrades.Anna.Flowers Art/Flowers.svg 100",
                                  "Flat Anna_Flat Art/Flat.svg | Upgrades.Anna.Sofa Art/Sofa.svg 250 | "
                                  "Upgrades.Anna.Lamp Art/Lamp.svg 300",
                                  "Education Anna_Education Art/Education.svg | Upgrades.Anna.Book Art/Book.svg 0"));
  // The background is checked on the flat group itself, as the lines built above leave it out.
  EXPECT_EQ(anna.FlatUpgrades.upgrades[0].background.path, "Art/Anna/Room1.svg");
}

TEST_F(NpcSettingsReaderTest, ReadsAVideosLoopFromItsOwnFile) {
  files.Write("01_Anna.json", kAnnaFile);
  const std::vector<NpcSettings> characters = files.Read();
  ASSERT_EQ(characters[0].animatedContent.size(), 1u);
  const AnimatedNpcContent& video = characters[0].animatedContent[0];
  EXPECT_EQ(video.id, "Anna_2");
  EXPECT_EQ(video.content.path, "Art/Anna/V2.svg") << "the still is the loop's picture";
  EXPECT_EQ(video.animation.startingAnimation, "zoom");
  // Checked before the next line dereferences the same result, which is null when no animation has
  // that name.
  ASSERT_NE(video.animation.FindAnimation("zoom"), nullptr);
  EXPECT_EQ(video.animation.FindAnimation("zoom")->duration, 4);
}

// One way to spoil the cast. Each case patches either Anna or Bella and leaves the other as is, so
// the message can be tied to a single change.
struct BrokenCast {
  std::string name;
  std::string annaPatch;   // JSON Patch of Anna; empty: as is
  std::string bellaPatch;  // JSON Patch of Bella; empty: as is
  std::vector<std::string> expected;  // parts of the error message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenCast. Without it a failure would print the struct's raw bytes.
void PrintTo(const BrokenCast& broken, std::ostream* out) { *out << broken.name; }

// Joins the fixture with the parameter. A new fixture is built for each case, so every case starts
// from its own content folder.
class BrokenCastTest : public NpcSettingsReaderTest, public ::testing::WithParamInterface<BrokenCast> {};

// Both files are written in every case, patched or not, so that an id of Bella's has one of Anna's
// to clash with. When two characters clash, the error is expected to place the fault in Bella's
// file.
TEST_P(BrokenCastTest, FailsNamingFileAndField) {
  const BrokenCast& broken = GetParam();
  files.Write("01_Anna.json", Patched(kAnnaFile, broken.annaPatch));
  files.Write("02_Bella.json", Patched(kBellaFile, broken.bellaPatch));
  try {
    files.Read();
    // Reached only if Read accepts the cast. An exception of another type is not caught here and
    // fails the test as well.
    FAIL() << "read a broken cast";
  } catch (const engine::DataError& error) {
    // The parts are looked for one by one, so the wording between them and their order are free to
    // change.
    for (const std::string& part : broken.expected) EXPECT_THAT(error.what(), HasSubstr(part));
  }
}

// Indices in the patches count from 0: removing /content/3 takes the fourth item and leaves 3 for
// 4 upgrade items. Captions, cloth ids and content ids must differ from one another, not just
// within their kind, which is why Bella's cloth Anna_2 clashes with Anna's content[1]. The lambda
// turns each name into part of the test's name, so names must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCastTest,
    ::testing::Values(
        BrokenCast{"NoClothes", R"([{"op": "replace", "path": "/clothes", "value": []}])", "",
                   {"01_Anna.json", "'clothes'", "default outfit"}},
        BrokenCast{"MissingIcon", R"([{"op": "remove", "path": "/iconCharacter"}])", "",
                   {"01_Anna.json", "'iconCharacter'", "missing"}},
        BrokenCast{"UnknownClothResource",
                   R"([{"op": "replace", "path": "/clothes/1/resourceType", "value": "Gold"}])", "",
                   {"01_Anna.json", "clothes[1]", "'resourceType'", "Gold"}},
        BrokenCast{"NegativeClothPrice", R"([{"op": "replace", "path": "/clothes/1/price", "value": -1}])", "",
                   {"01_Anna.json", "clothes[1]", "'price'", "negative"}},
        BrokenCast{"NegativeUpgradePrice",
                   R"([{"op": "replace", "path": "/BeautyUpgrades/upgrades/0/price", "value": -100}])", "",
                   {"01_Anna.json", "BeautyUpgrades: upgrades[0]", "'price'", "negative"}},
        BrokenCast{"EmptyCaption",
                   R"([{"op": "replace", "path": "/EducationUpgrades/upgrades/0/caption", "value": ""}])", "",
                   {"01_Anna.json", "EducationUpgrades: upgrades[0]", "'caption'", "empty"}},
        BrokenCast{"MissingGroup", R"([{"op": "remove", "path": "/EducationUpgrades"}])", "",
                   {"01_Anna.json", "'EducationUpgrades'", "missing"}},
        BrokenCast{"GroupWithoutId", R"([{"op": "remove", "path": "/BeautyUpgrades/id"}])", "",
                   {"01_Anna.json", "BeautyUpgrades", "'id'", "missing"}},
        BrokenCast{"FewerContentItemsThanUpgrades", R"([{"op": "remove", "path": "/content/3"}])", "",
                   {"01_Anna.json", "'content'", "3 items for 4 upgrade items"}},
        BrokenCast{"CaptionOfAnotherCharacter", "",
                   R"([{"op": "replace", "path": "/BeautyUpgrades/upgrades/0/caption",
                        "value": "Upgrades.Anna.Sofa"}])",
                   {"02_Bella.json", "BeautyUpgrades: upgrades[0]", "Upgrades.Anna.Sofa", "01_Anna.json",
                    "FlatUpgrades: upgrades[0]"}},
        BrokenCast{"ClothIdEqualToAContentId", "", R"([{"op": "replace", "path": "/clothes/0/id", "value": "Anna_2"}])",
                   {"02_Bella.json", "clothes[0]", "Anna_2", "01_Anna.json", "content[1]"}},
        BrokenCast{"GroupIdUsedTwice", "", R"([{"op": "replace", "path": "/FlatUpgrades/id", "value": "Anna_Flat"}])",
                   {"02_Bella.json", "FlatUpgrades", "Anna_Flat"}},
        BrokenCast{"SkeletonMissing", R"([{"op": "replace", "path": "/skeleton", "value": "Art/Anna/Gone.json"}])", "",
                   {"01_Anna.json", "'skeleton'", "Gone.json"}},
        BrokenCast{"SkeletonNotJson", R"([{"op": "replace", "path": "/skeleton", "value": "Art/Anna/NotJson.json"}])",
                   "", {"01_Anna.json", "'skeleton'", "NotJson.json"}},
        BrokenCast{"VideoLoopMissing", AnnaVideo("Art/Anna/Gone.json"), "",
                   {"01_Anna.json", "animatedContent[0]", "'animation'", "Gone.json"}},
        BrokenCast{"VideoLoopNotJson", AnnaVideo("Art/Anna/NotJson.json"), "",
                   {"01_Anna.json", "animatedContent[0]", "'animation'", "NotJson.json"}},
        BrokenCast{"VideoLoopWithoutDuration", AnnaVideo("Art/Anna/NoDuration.json"), "",
                   {"01_Anna.json", "animatedContent[0]", "NoDuration.json", "zoom", "'duration'", "missing"}},
        BrokenCast{"VideoLoopThatNeverStarts", AnnaVideo("Art/Anna/NoStart.json"), "",
                   {"01_Anna.json", "animatedContent[0]", "NoStart.json", "startingAnimation"}},
        BrokenCast{"VideoWithoutLoop", R"([{"op": "remove", "path": "/animatedContent/0/animation"}])", "",
                   {"01_Anna.json", "animatedContent[0]", "'animation'", "missing"}},
        BrokenCast{"CaptionEqualToAClothId",
                   R"([{"op": "replace", "path": "/BeautyUpgrades/upgrades/0/caption", "value": "Anna_cloth_1"}])", "",
                   {"01_Anna.json", "Anna_cloth_1", "clothes[1]"}}),
    [](const ::testing::TestParamInfo<BrokenCast>& info) { return info.param.name; });

}  // namespace
