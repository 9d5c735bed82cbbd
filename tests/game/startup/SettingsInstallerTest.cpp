/*
 * Runs SettingsInstaller on altered copies of the shipped settings, once to see values arrive and
 * many times to see bad files refused. The first test writes known values into several files,
 * installs the bindings and reads the records back from the registry. The parameterised test
 * damages one file per case and expects a DataError whose message leads to the faulty file and,
 * where there is one, the field. Both start from shipped content, so files a test leaves alone
 * must themselves load.
 */
#include "game/startup/SettingsInstaller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/di/Registry.h"
#include "tests/game/support/ContentCopy.h"

namespace {

namespace fs = std::filesystem;

// Each test rewrites or breaks a private copy of the shipped settings (with the dialogue files the
// localisation record names).
TEST(SettingsInstallerTest, EveryFieldLandsInItsRecord) {
  const ContentCopy dir{"Settings", "Dialogue"};
  // The three amounts differ, so two fields read from each other's keys would show up. The same
  // idea runs through the other values here, such as 7, 8 and 9 for the energy settings.
  dir.Write("Settings/ResourcesSettings.json", R"({"Dollars": 11, "Energy": 22, "Crystals": 33})");
  dir.Write("Settings/ResourcesData.json", R"([{"type": "Crystals", "icon": "Art/C.svg", "name": "Gems"}])");
  dir.Write("Settings/GameSettings.json", R"({
    "energyRecoveryTime": 7, "maxValueEnergy": 8, "amountEnergyRestored": 9,
    "orientationType": "Horizontal",
    "defaultSelectionButtonIcon": "Art/Empty.svg",
    "dialogueBoolsValues": [{"answerDatas": [{"isValue": false}, {"isValue": true}]}],
    "girlsPrefabs": [{"activeState": "Art/A.svg", "closeState": "Art/B.svg"}],
    "resourcesRewardData": [{"resourceType": "EventValue", "iconSprire": "Art/E.svg"}],
    "rouletteEnergyPurchaseDatas": [{"rewardCount": 12, "costCount": 3}],
    "userStorageURL": "/save", "privacyPolicyURL": "/p", "termsOfServiceURL": "/t"
  })");
  // The order is Crystals, Energy, Money on purpose: the lookups below ask by type, and an answer
  // based on position would give the wrong icon.
  dir.Write("Settings/BankSettings.json", R"({"smallOfferDatas": [
    {"type": "Crystals", "icon": "Art/Gems.svg"}, {"type": "Energy", "icon": "Art/Bolts.svg"},
    {"type": "Money", "icon": "Art/Coins.svg"}
  ]})");

  // The key has to be 32 lowercase hexadecimal digits or the installer refuses the file, as two of
  // the broken cases below show.
  dir.Write("Settings/AnalyticsSettings.json",
            R"({"serverUrl": "/v2/events", "apiKey": "00112233445566778899aabbccddeeff"})");

  engine::Registry registry;
  // Loading and checking happen in the constructor, which is where the broken cases below expect
  // the error. InstallBindings then makes the records available to Resolve.
  SettingsInstaller(dir.Path()).InstallBindings(registry);

  const auto& start = registry.Resolve<ResourcesSettings>();
  EXPECT_EQ(start.Dollars, 11);
  EXPECT_EQ(start.Energy, 22);
  EXPECT_EQ(start.Crystals, 33);

  const auto& data = registry.Resolve<std::vector<ResourceData>>();
  // The size checks are ASSERTs because the lines after them index into the list; going on with a
  // shorter one would read past its end.
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].type, ResourceType::Crystals);
  EXPECT_EQ(data[0].icon.path, "Art/C.svg");
  EXPECT_EQ(data[0].name, "Gems");

  const auto& settings = registry.Resolve<GameSettings>();
  EXPECT_EQ(settings.energyRecoveryTime, 7);
  EXPECT_EQ(settings.maxValueEnergy, 8);
  EXPECT_EQ(settings.amountEnergyRestored, 9);
  EXPECT_EQ(settings.orientationType, OrientationType::Horizontal);
  EXPECT_EQ(settings.defaultSelectionButtonIcon.path, "Art/Empty.svg");
  ASSERT_EQ(settings.dialogueBoolsValues.size(), 1u);
  ASSERT_EQ(settings.dialogueBoolsValues[0].answerDatas.size(), 2u);
  // One false and one true answer, in that order, show that both the values and their sequence
  // survive the loading.
  EXPECT_FALSE(settings.dialogueBoolsValues[0].answerDatas[0].isValue);
  EXPECT_TRUE(settings.dialogueBoolsValues[0].answerDatas[1].isValue);
  ASSERT_EQ(settings.GetGirlsPrefabsDatas().size(), 1u);
  EXPECT_EQ(settings.GetGirlsPrefabsDatas()[0].activeState.path, "Art/A.svg");
  EXPECT_EQ(settings.GetGirlsPrefabsDatas()[0].closeState.path, "Art/B.svg");
  // The path is read from the JSON key iconSprire, so that spelling is part of the file format and
  // must match between the reader and the settings files.
  EXPECT_EQ(settings.GetResourceSprite(ResourceType::EventValue).path, "Art/E.svg");
  ASSERT_EQ(settings.rouletteEnergyPurchaseDatas.size(), 1u);
  EXPECT_EQ(settings.rouletteEnergyPurchaseDatas[0].rewardCount, 12);
  EXPECT_EQ(settings.rouletteEnergyPurchaseDatas[0].costCount, 3);
  EXPECT_EQ(settings.userStorageURL, "/save");
  EXPECT_EQ(settings.privacyPolicyURL, "/p");
  EXPECT_EQ(settings.termsOfServiceURL, "/t");

  const auto& bank = registry.Resolve<BankSettings>();
  ASSERT_EQ(bank.smallOfferDatas.size(), 3u);
  EXPECT_EQ(bank.GetSmallOfferIcon(ResourceType::Money).path, "Art/Coins.svg");
  EXPECT_EQ(bank.GetSmallOfferIcon(ResourceType::Energy).path, "Art/Bolts.svg");
  // A resource without a bank entry yields an empty sprite here, whereas
  // GameSettings::GetResourceSprite throws for a type it does not list.
  EXPECT_TRUE(bank.GetSmallOfferIcon(ResourceType::Jackpot).IsEmpty());

  const auto& analytics = registry.Resolve<AnalyticsSettings>();
  EXPECT_EQ(analytics.serverUrl, "/v2/events");
  EXPECT_EQ(analytics.apiKey, "00112233445566778899aabbccddeeff");
}

// One way to damage one settings file. Either patch or text is filled in, or neither to delete the
// file.
struct BrokenSettings {
  std::string name;
  std::string file;
  std::string patch;    // a JSON Patch applied to the shipped file; empty: `text` replaces it
  std::string text;     // the file's whole new text; with no patch and no text the file is removed
  std::vector<std::string> expected;  // parts of the error message: the file, then the field
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter,
// so a failing case is reported by its name instead of a dump of the struct.
void PrintTo(const BrokenSettings& broken, std::ostream* out) { *out << broken.name; }

class BrokenSettingsTest : public testing::TestWithParam<BrokenSettings> {};

// Damages the file in one of three ways, then builds the installer and examines the error. An
// exception of another type is not caught here, and GoogleTest reports it as a failure, so a raw
// JSON or filesystem exception does not pass for a proper refusal.
TEST_P(BrokenSettingsTest, FailsNamingFileAndField) {
  const BrokenSettings& broken = GetParam();
  const ContentCopy dir{"Settings", "Dialogue"};
  const std::string file = "Settings/" + broken.file;
  // The patch is looked at first, so a case that set both patch and text would have its text
  // ignored.
  if (!broken.patch.empty()) {
    dir.Patch(file, broken.patch);
  } else if (!broken.text.empty()) {
    dir.Write(file, broken.text);
  } else {
    fs::remove(dir / file);
  }

  try {
    // Construction alone must throw. If it succeeds, FAIL records the failure and leaves the test.
    SettingsInstaller installer(dir.Path());
    FAIL() << "loaded a broken " << broken.file;
  } catch (const engine::DataError& error) {
    // Each part is searched for on its own, so the wording between them may change. Their order in
    // the message is not checked either.
    for (const std::string& part : broken.expected) {
      EXPECT_THAT(error.what(), testing::HasSubstr(part));
    }
  }
}

// Patches apply to the shipped files, so the paths they name must exist there: removing /2/name
// needs a third resource, and BankResourceTwice appends with /- and expects index 2, so the bank
// file must ship exactly two entries, Money among them. Limits are tested at the edge: a recovery
// time of 0 is refused, and so is 3600, as it must stay under an hour. The short key has 31
// digits, while the one in capitals has the full 32 and fails on case alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettingsTest,
    testing::Values(
        BrokenSettings{"MissingFile", "GameSettings.json", "", "", {"GameSettings.json"}},
        BrokenSettings{"MalformedJson", "ResourcesSettings.json", "", R"({"Dollars": 500,)",
                       {"ResourcesSettings.json", "parse error"}},
        BrokenSettings{"NumberOutOfRange", "ResourcesSettings.json", "", R"({"Dollars": 1e400})",
                       {"ResourcesSettings.json", "number"}},
        BrokenSettings{"NotAnObject", "ResourcesSettings.json", "", "[1, 2]", {"ResourcesSettings.json", "object"}},
        BrokenSettings{"NotAnArray", "ResourcesData.json", "", R"({"type": "Money"})",
                       {"ResourcesData.json", "array"}},
        BrokenSettings{"MissingField", "GameSettings.json", R"([{"op": "remove", "path": "/userStorageURL"}])", "",
                       {"GameSettings.json", "'userStorageURL'", "missing"}},
        BrokenSettings{"TextForInteger", "ResourcesSettings.json", R"([{"op": "replace", "path": "/Energy", "value": "100"}])",
                       "", {"ResourcesSettings.json", "'Energy'", "integer"}},
        BrokenSettings{"FractionForInteger", "GameSettings.json",
                       R"([{"op": "replace", "path": "/maxValueEnergy", "value": 1.5}])", "",
                       {"GameSettings.json", "'maxValueEnergy'", "integer"}},
        BrokenSettings{"ObjectForList", "GameSettings.json", R"([{"op": "replace", "path": "/girlsPrefabs", "value": {}}])",
                       "", {"GameSettings.json", "'girlsPrefabs'", "array"}},
        BrokenSettings{"UnknownOrientation", "GameSettings.json",
                       R"([{"op": "replace", "path": "/orientationType", "value": "Diagonal"}])", "",
                       {"GameSettings.json", "'orientationType'", "Diagonal"}},
        BrokenSettings{"NumberForEnumName", "GameSettings.json",
                       R"([{"op": "replace", "path": "/orientationType", "value": 0}])", "",
                       {"GameSettings.json", "'orientationType'", "string"}},
        BrokenSettings{"UnknownResourceInList", "GameSettings.json",
                       R"([{"op": "replace", "path": "/resourcesRewardData/1/resourceType", "value": "Gold"}])", "",
                       {"GameSettings.json", "resourcesRewardData[1]", "'resourceType'", "Gold"}},
        BrokenSettings{"MissingFieldInArrayFile", "ResourcesData.json", R"([{"op": "remove", "path": "/2/name"}])", "",
                       {"ResourcesData.json", "[2]", "'name'", "missing"}},
        BrokenSettings{"WrongTypeDeepInList", "GameSettings.json",
                       R"([{"op": "replace", "path": "/dialogueBoolsValues", "value": [{"answerDatas": [{"isValue": "yes"}]}]}])",
                       "", {"GameSettings.json", "dialogueBoolsValues[0]: answerDatas[0]", "'isValue'", "boolean"}},
        BrokenSettings{"ZeroRecoveryTime", "GameSettings.json",
                       R"([{"op": "replace", "path": "/energyRecoveryTime", "value": 0}])", "",
                       {"GameSettings.json", "'energyRecoveryTime'"}},
        BrokenSettings{"WheelChancesShortOfAHundred", "RouletteSettings.json",
                       R"([{"op": "replace", "path": "/rouletteRateSettings/datas/0/spawnRate", "value": 1}])", "",
                       {"RouletteSettings.json", "rouletteRateSettings", "'datas'"}},
        BrokenSettings{"BankWithoutCrystals", "BankSettings.json",
                       R"([{"op": "replace", "path": "/smallOfferDatas", "value": [{"type": "Money", "icon": "Art/M.svg"}]}])",
                       "", {"BankSettings.json", "'smallOfferDatas'", "no entry for Crystals"}},
        BrokenSettings{"BankResourceTwice", "BankSettings.json",
                       R"([{"op": "add", "path": "/smallOfferDatas/-", "value": {"type": "Money", "icon": "Art/M.svg"}}])",
                       "", {"BankSettings.json", "'smallOfferDatas[2]'", "a second entry for Money"}},
        BrokenSettings{"BankPackWithoutPicture", "BankSettings.json",
                       R"([{"op": "replace", "path": "/smallOfferDatas/1/icon", "value": ""}])", "",
                       {"BankSettings.json", "smallOfferDatas[1]", "'icon'", "must name a picture"}},
        BrokenSettings{"AnalyticsWithoutAddress", "AnalyticsSettings.json",
                       R"([{"op": "replace", "path": "/serverUrl", "value": ""}])", "",
                       {"AnalyticsSettings.json", "'serverUrl'", "endpoint"}},
        BrokenSettings{"AnalyticsKeyTooShort", "AnalyticsSettings.json",
                       R"([{"op": "replace", "path": "/apiKey", "value": "e3b9a27c0f5d4816b2c7e09a4f1d63b"}])", "",
                       {"AnalyticsSettings.json", "'apiKey'", "32 lowercase hexadecimal"}},
        BrokenSettings{"AnalyticsKeyInCapitals", "AnalyticsSettings.json",
                       R"([{"op": "replace", "path": "/apiKey", "value": "E3B9A27C0F5D4816B2C7E09A4F1D63B8"}])", "",
                       {"AnalyticsSettings.json", "'apiKey'", "32 lowercase hexadecimal"}},
        BrokenSettings{"HourRecoveryTime", "GameSettings.json",
                       R"([{"op": "replace", "path": "/energyRecoveryTime", "value": 3600}])", "",
                       {"GameSettings.json", "'energyRecoveryTime'", "under an hour"}}),
    [](const testing::TestParamInfo<BrokenSettings>& info) { return info.param.name; });

}  // namespace
