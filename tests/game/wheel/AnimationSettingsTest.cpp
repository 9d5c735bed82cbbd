// The prize presentation's pictures and the resource animator's skeletons, as read from
// Settings/AnimationSettings.json: what lands where, and every broken file named with its field.
#include "game/wheel/AnimationSettingsReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/support/ContentCopy.h"

namespace {

// Every presented type in each list; small skeletons with what the animator plays.
constexpr const char* kGoodFile = R"({
  "fXAnimationDatas": [
    {"resourceType": "Money", "sprite": "Art/MoneyFX.svg"},
    {"resourceType": "Crystals", "sprite": "Art/CrystalsFX.svg"},
    {"resourceType": "Energy", "sprite": "Art/EnergyFX.svg"},
    {"resourceType": "EventValue", "sprite": "Art/EventFX.svg"},
    {"resourceType": "Jackpot", "sprite": "Art/JackpotFX.svg"}
  ],
  "raysAnimationData": [
    {"resourceType": "Jackpot", "sprite": "Art/JackpotRays.svg"},
    {"resourceType": "Money", "sprite": "Art/MoneyRays.svg"},
    {"resourceType": "Crystals", "sprite": "Art/CrystalsRays.svg"},
    {"resourceType": "Energy", "sprite": "Art/EnergyRays.svg"},
    {"resourceType": "EventValue", "sprite": "Art/EventRays.svg"}
  ],
  "moneySkeleton": {
    "defaultSkin": "Coins", "skins": {"Coins": "Art/Coins.svg"},
    "animations": {"win": {"duration": 1}, "jackpot": {"duration": 2}}
  },
  "resourcesSkeleton": {
    "defaultSkin": "Energy",
    "skins": {"Energy": "Art/E.svg", "Cristall": "Art/C.svg", "Dialoge": "Art/D.svg", "Heart": "Art/H.svg",
              "Strawberry": "Art/S.svg"},
    "animations": {"start": {"duration": 0.5}, "collect": {"duration": 0.5}}
  }
})";

// The good file with a JSON Patch applied.
class AnimationSettingsFile {
 public:
  explicit AnimationSettingsFile(const std::string& patch = "") {
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before Read can be called.
    std::ofstream(_dir / "AnimationSettings.json") << Patched(kGoodFile, patch);
  }
  AnimationSettings Read() const { return AnimationSettingsReader::Read(_dir / "AnimationSettings.json"); }

 private:
  // The directory lives as long as this object, so Read has to be called while the object exists.
  // In AnimationSettingsFile().Read() the temporary lasts until the whole expression is done, and
  // the settings come back by value.
  engine::TempDir _dir;
};

TEST(AnimationSettingsTest, ReadsThePicturesAndTheSkeletons) {
  const AnimationSettings settings = AnimationSettingsFile().Read();
  // Stops the test on a wrong size, because the next lines index into the list.
  ASSERT_EQ(settings.fXAnimationDatas.size(), 5u);
  EXPECT_EQ(settings.fXAnimationDatas[1].resourceType, ResourceType::Crystals);
  EXPECT_EQ(settings.fXAnimationDatas[1].sprite.path, "Art/CrystalsFX.svg");
  EXPECT_EQ(settings.GetFXSprite(ResourceType::EventValue).path, "Art/EventFX.svg");
  // Jackpot comes last among the effects and first among the rays, so a lookup that reused one
  // list's position in the other would return the wrong picture.
  EXPECT_EQ(settings.GetRaysSprite(ResourceType::Jackpot).path, "Art/JackpotRays.svg");
  EXPECT_EQ(settings.GetRaysSprite(ResourceType::Money).path, "Art/MoneyRays.svg");
  // Asking for a type without an entry gives an empty sprite and does not throw.
  EXPECT_TRUE(settings.GetRaysSprite(ResourceType::Default).IsEmpty());  // never presented
  EXPECT_EQ(settings.moneySkeleton.FindSkin("Coins")->path, "Art/Coins.svg");
  // Checked before the duration is read through the pointer, so a missing animation ends the test
  // and not the whole process.
  ASSERT_NE(settings.moneySkeleton.FindAnimation("jackpot"), nullptr);
  EXPECT_EQ(settings.moneySkeleton.FindAnimation("jackpot")->duration, 2);
  EXPECT_EQ(settings.resourcesSkeleton.FindSkin("Cristall")->path, "Art/C.svg");
}

// One change to the good file and the texts its error must contain. The parts are matched
// separately, so the wording between them may change without breaking a case.
struct BrokenFile {
  std::string name;
  std::string patch;
  std::vector<std::string> expected;  // parts of the error
};

// Found by GoogleTest through the argument's namespace, so it must stay in the same one as
// BrokenFile. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenFile& broken, std::ostream* out) { *out << broken.name; }

class BrokenAnimationSettingsTest : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenAnimationSettingsTest, FailsNamingFileAndField) {
  // Built outside the try block, so an error while preparing the file can't pass for the one
  // expected from Read.
  const AnimationSettingsFile file(GetParam().patch);
  try {
    file.Read();
    FAIL() << "read a broken file";
  } catch (const engine::DataError& error) {
    EXPECT_THAT(error.what(), testing::HasSubstr("AnimationSettings.json"));
    // The type and the list are both required where a case names both: TypeWithoutRays must
    // mention 'raysAnimationData' as well as "no entry for Jackpot".
    for (const std::string& part : GetParam().expected) EXPECT_THAT(error.what(), testing::HasSubstr(part));
  }
}

// The indices in the patches follow the order in kGoodFile: raysAnimationData/0 is Jackpot and
// fXAnimationDatas/3 is EventValue, so reordering those lists breaks these cases. A path ending in
// "-" appends, which puts the second Money after the five entries, at index 5. NoSkinForCrystals
// moves the skin to another name, so the number of skins stays at five and only the name can give
// it away. The last argument makes each name part of the test's name, so names must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAnimationSettingsTest,
    testing::Values(
        BrokenFile{"MissingList", R"([{"op": "remove", "path": "/raysAnimationData"}])",
                   {"'raysAnimationData'", "missing"}},
        BrokenFile{"TypeWithoutRays", R"([{"op": "remove", "path": "/raysAnimationData/0"}])",
                   {"'raysAnimationData'", "no entry for Jackpot"}},
        BrokenFile{"TypeWithoutEffect", R"([{"op": "remove", "path": "/fXAnimationDatas/3"}])",
                   {"'fXAnimationDatas'", "no entry for EventValue"}},
        BrokenFile{"TypeTwice",
                   R"([{"op": "add", "path": "/fXAnimationDatas/-", "value": {"resourceType": "Money", "sprite": "Art/X.svg"}}])",
                   {"fXAnimationDatas[5]", "a second entry for Money"}},
        BrokenFile{"UnknownType", R"([{"op": "replace", "path": "/raysAnimationData/2/resourceType", "value": "Gold"}])",
                   {"raysAnimationData[2]", "'resourceType'", "Gold"}},
        BrokenFile{"EmptyPicture", R"([{"op": "replace", "path": "/fXAnimationDatas/0/sprite", "value": ""}])",
                   {"fXAnimationDatas[0]", "'sprite'"}},
        BrokenFile{"NoWinAnimation", R"([{"op": "remove", "path": "/moneySkeleton/animations/win"}])",
                   {"'moneySkeleton'", "'win'"}},
        BrokenFile{"NoCollectAnimation", R"([{"op": "remove", "path": "/resourcesSkeleton/animations/collect"}])",
                   {"'resourcesSkeleton'", "'collect'"}},
        BrokenFile{"NoSkinForCrystals", R"([{"op": "move", "from": "/resourcesSkeleton/skins/Cristall", "path": "/resourcesSkeleton/skins/Crystal"}])",
                   {"'resourcesSkeleton'", "'Cristall'"}},
        BrokenFile{"MalformedSkeleton", R"([{"op": "replace", "path": "/moneySkeleton/skins", "value": []}])",
                   {"moneySkeleton", "'skins'"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
