// The figure a character record names: read from its own file, and every cloth a skin of it.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/DataError.h"
#include "game/characters/NpcSettingsReader.h"
#include "tests/engine/data/ErrorOf.h"
#include "tests/engine/data/TempDir.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

std::string Character(const std::string& skeleton, const std::string& secondSkin) {
  return R"({"id": "Ada", "iconCharacter": "Art/Ada/Icon.svg", "skeleton": ")" + skeleton + R"(",
    "clothes": [
      {"id": "Ada_cloth_0", "icon": "Art/C0.svg", "price": 0, "resourceType": "Money", "skinName": "casual",
       "captionKey": "Wardrobe.Ada_cloth_0"},
      {"id": "Ada_cloth_1", "icon": "Art/C1.svg", "price": 5, "resourceType": "Money", "skinName": ")" +
         secondSkin + R"(", "captionKey": "Wardrobe.Ada_cloth_1"}],
    "content": [], "animatedContent": [],
    "BeautyUpgrades": {"id": "Ada_Beauty", "icon": "Art/B.svg", "upgrades": []},
    "FlatUpgrades": {"id": "Ada_Flat", "icon": "Art/F.svg", "upgrades": []},
    "EducationUpgrades": {"id": "Ada_Education", "icon": "Art/E.svg", "upgrades": []}})";
}

class CharacterSkeletonTest : public ::testing::Test {
 protected:
  CharacterSkeletonTest() {
    std::filesystem::create_directories(content.Path() / "Characters");
    std::filesystem::create_directories(content.Path() / "Art" / "Ada");
    std::ofstream(content.Path() / "Art" / "Ada" / "Skeleton.json")
        << R"({"defaultSkin": "casual", "startingAnimation": "idle",
               "skins": {"casual": "Art/Ada/Casual.svg", "evening": "Art/Ada/Evening.svg"},
               "animations": {"idle": {"duration": 2, "loop": true, "y": {"keys": [[0, 0], [1, -6], [2, 0]]}}}})";
  }

  NpcSettings Read(const std::string& text) {
    const auto file = content.Path() / "Characters" / "01_Ada.json";
    std::ofstream(file) << text;
    return NpcSettingsReader::ReadNpcSettings(file);
  }

  engine::TempDir content;
};

TEST_F(CharacterSkeletonTest, TheRecordNamesItsFigureByItsPathUnderTheContentFolder) {
  const NpcSettings ada = Read(Character("Art/Ada/Skeleton.json", "evening"));
  EXPECT_EQ(ada.skeleton.defaultSkin, "casual");
  EXPECT_EQ(ada.skeleton.startingAnimation, "idle");
  ASSERT_NE(ada.skeleton.FindSkin("evening"), nullptr);
  EXPECT_EQ(ada.skeleton.FindSkin("evening")->path, "Art/Ada/Evening.svg");
}

TEST_F(CharacterSkeletonTest, AClothWithoutASkinOrAMissingFigureStopsTheStart) {
  EXPECT_THAT(engine::ErrorOf([&] { Read(Character("Art/Ada/Skeleton.json", "swimsuit")); }),
              AllOf(HasSubstr("01_Ada.json"), HasSubstr("clothes[1]"), HasSubstr("'skinName'"),
                    HasSubstr("'swimsuit' is none of the skeleton's skins")));
  EXPECT_THAT(engine::ErrorOf([&] { Read(Character("Art/Ada/Figure.json", "evening")); }), HasSubstr("Figure.json"));
  EXPECT_THAT(engine::ErrorOf([&] { Read(Character("", "evening")); }),
              AllOf(HasSubstr("'skeleton'"), HasSubstr("must not be empty")));
}

}  // namespace
