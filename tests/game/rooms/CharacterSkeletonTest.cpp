// The figure a character record names: read from its own file, and every cloth a skin of it.
#include <gmock/gmock.h>

#include <string>

#include "engine/data/DataError.h"
#include "game/characters/NpcSettingsReader.h"
#include "tests/engine/data/ErrorOf.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/support/CharacterRecords.h"
#include "tests/game/support/ContentCopy.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// A JSON Patch that sets the text at `path` to `value`.
std::string Replacing(const std::string& path, const std::string& value) {
  return R"([{"op": "replace", "path": ")" + path + R"(", "value": ")" + value + R"("}])";
}

// Reads Anna's authored record on its own, a JSON Patch applied first.
class CharacterSkeletonTest : public ::testing::Test {
 protected:
  NpcSettings Read(const std::string& patch = {}) {
    files.Write("01_Anna.json", Patched(kAnnaFile, patch));
    return NpcSettingsReader::ReadNpcSettings(files.File("01_Anna.json"));
  }

  engine::TempDir content;
  CharacterFiles files{content.Path()};
};

TEST_F(CharacterSkeletonTest, TheRecordNamesItsFigureByItsPathUnderTheContentFolder) {
  const NpcSettings anna = Read();
  EXPECT_EQ(anna.skeleton.defaultSkin, "casual");
  EXPECT_EQ(anna.skeleton.startingAnimation, "idle");
  ASSERT_NE(anna.skeleton.FindSkin("evening"), nullptr);
  EXPECT_EQ(anna.skeleton.FindSkin("evening")->path, "Art/Anna/Evening.svg");
}

TEST_F(CharacterSkeletonTest, AClothWithoutASkinOrAMissingFigureStopsTheStart) {
  EXPECT_THAT(engine::ErrorOf([&] { Read(Replacing("/clothes/1/skinName", "swimsuit")); }),
              AllOf(HasSubstr("01_Anna.json"), HasSubstr("clothes[1]"), HasSubstr("'skinName'"),
                    HasSubstr("'swimsuit' is none of the skeleton's skins")));
  EXPECT_THAT(engine::ErrorOf([&] { Read(Replacing("/skeleton", "Art/Anna/Figure.json")); }), HasSubstr("Figure.json"));
  EXPECT_THAT(engine::ErrorOf([&] { Read(Replacing("/skeleton", "")); }),
              AllOf(HasSubstr("'skeleton'"), HasSubstr("must not be empty")));
}

}  // namespace
