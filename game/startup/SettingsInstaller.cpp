/*
 * Reads the authored settings into plain records, checks the values that later code depends on,
 * and hands the results over. The constructor does all the reading and validation, so bad content
 * stops the start instead of surfacing in play. Small functions here each turn one settings object
 * into one record, while larger records have readers of their own. InstallBindings then moves the
 * records into the registry and the translation files into LocalizationProvider, which leaves this
 * object drained, so it is meant to be called once.
 */
#include "game/startup/SettingsInstaller.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/data/TextFile.h"
#include "game/achievements/AchievementDataReader.h"
#include "game/achievements/AchievementsProvider.h"
#include "game/bank/BankSettingsReader.h"
#include "game/characters/NpcSettingsReader.h"
#include "game/core/SettingsObject.h"
#include "game/daily/DailyRewardSettingsReader.h"
#include "game/tutorial/TutorialSettingsReader.h"
#include "game/wheel/AnimationSettingsReader.h"
#include "game/wheel/RouletteSettingsReader.h"

namespace {

// This and the readers below map one object each; the names in quotes are the field names in the
// files and must match them letter for letter, odd spellings included.
ResourceData ReadResourceData(const SettingsObject& from) {
  return {
      .type = from.Get<ResourceType>("type"),
      .icon = from.Get<engine::Sprite>("icon"),
      .name = from.Get<std::string>("name"),
  };
}

ResourcesSettings ReadResourcesSettings(const SettingsObject& from) {
  return {
      .Dollars = from.Get<int>("Dollars"),
      .Energy = from.Get<int>("Energy"),
      .Crystals = from.Get<int>("Crystals"),
  };
}

DialogueAnswerKeysDatas ReadDialogueAnswerKeysDatas(const SettingsObject& from) {
  // Each answer is an object with a single flag, so the nested array gets its own small reader.
  return {.answerDatas = from.GetArray("answerDatas", [](const SettingsObject& answer) {
            return DialogueAnswerKeyData{.isValue = answer.Get<bool>("isValue")};
          })};
}

GirlViewTemplate ReadGirlViewTemplate(const SettingsObject& from) {
  return {
      .activeState = from.Get<engine::Sprite>("activeState"),
      .closeState = from.Get<engine::Sprite>("closeState"),
  };
}

ResourcesRewardData ReadResourcesRewardData(const SettingsObject& from) {
  return {
      .resourceType = from.Get<ResourceType>("resourceType"),
      .iconSprire = from.Get<engine::Sprite>("iconSprire"),
  };
}

RouletteEnergyPurchaseData ReadRouletteEnergyPurchaseData(const SettingsObject& from) {
  return {
      .rewardCount = from.Get<int>("rewardCount"),
      .costCount = from.Get<int>("costCount"),
  };
}

// A positive number of seconds, since the energy timer divides time by it, and under an hour,
// since its countdown shows minutes and seconds only.
int RecoveryTime(const SettingsObject& from) {
  // Both ends are checked here: 0 would be a division by zero in the timer, and 3600 would need an
  // hours place. The accepted range is 1 to 3599, which is 59:59 at most.
  const int seconds = from.Get<int>("energyRecoveryTime");
  if (seconds <= 0) from.Fail("energyRecoveryTime", "must be at least 1 second");
  if (seconds >= 3600) from.Fail("energyRecoveryTime", "must be under an hour (3600 seconds)");
  return seconds;
}

GameSettings ReadGameSettings(const SettingsObject& from) {
  // The view templates go in through the constructor; the remaining fields are assigned one by
  // one.
  GameSettings settings(from.GetArray("girlsPrefabs", ReadGirlViewTemplate));
  settings.energyRecoveryTime = RecoveryTime(from);
  settings.maxValueEnergy = from.Get<int>("maxValueEnergy");
  settings.amountEnergyRestored = from.Get<int>("amountEnergyRestored");
  settings.orientationType = from.Get<OrientationType>("orientationType");
  settings.defaultSelectionButtonIcon = from.Get<engine::Sprite>("defaultSelectionButtonIcon");
  // The array readers are applied to every element, so a bad entry deep inside a list also fails
  // the whole load.
  settings.dialogueBoolsValues = from.GetArray("dialogueBoolsValues", ReadDialogueAnswerKeysDatas);
  settings.resourcesRewardData = from.GetArray("resourcesRewardData", ReadResourcesRewardData);
  settings.rouletteEnergyPurchaseDatas = from.GetArray("rouletteEnergyPurchaseDatas", ReadRouletteEnergyPurchaseData);
  settings.userStorageURL = from.Get<std::string>("userStorageURL");
  settings.privacyPolicyURL = from.Get<std::string>("privacyPolicyURL");
  settings.termsOfServiceURL = from.Get<std::string>("termsOfServiceURL");
  return settings;
}

// The key is checked here, at start, rather than refused by the service with every batch.
AnalyticsSettings ReadAnalyticsSettings(const SettingsObject& from) {
  AnalyticsSettings settings{.serverUrl = from.Get<std::string>("serverUrl"), .apiKey = from.Get<std::string>("apiKey")};
  // The field may be present and still be empty, which reading it alone would not reject.
  if (settings.serverUrl.empty()) from.Fail("serverUrl", "must name the events endpoint");
  // Uppercase digits do not pass: "a1" is accepted and "A1" is not. An empty key passes this test,
  // since all_of holds for an empty range, and is caught by the length check below.
  const bool hex = std::ranges::all_of(settings.apiKey, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
  if (settings.apiKey.size() != 32 || !hex) from.Fail("apiKey", "must be 32 lowercase hexadecimal characters");
  return settings;
}

SlotMachineSettings ReadSlotMachineSettings(const SettingsObject& from) {
  SlotMachineSettings settings{.jsonURL = from.Get<std::string>("jsonURL")};
  // An empty address is refused at start, before anything tries to fetch the table.
  if (settings.jsonURL.empty()) from.Fail("jsonURL", "must name the combination table's address");
  return settings;
}

// One dialogue file per language, and each one shipped: the dialogue loads it on a language change.
LocalizationSO ReadLocalizationSO(const SettingsObject& from, const std::filesystem::path& contentDir) {
  // File names are relative to the content folder, which is why the lambda needs contentDir.
  LocalizationSO localization{.translate = from.GetArray("translate", [&](const SettingsObject& entry) {
    TranslateClass translation{.lang = entry.Get<GameLanguage>("lang"), .file = entry.Get<std::string>("file")};
    // Checked before reading so that the error names the entry and its file; a folder of that name
    // is refused too.
    if (!std::filesystem::is_regular_file(contentDir / translation.file)) {
      entry.Fail("file", "no such file '" + translation.file + "'");
    }
    // The text is held in memory from here on, next to its language and file name.
    translation.text = engine::ReadTextFile(contentDir / translation.file);
    return translation;
  })};
  std::set<GameLanguage> languages;
  for (const TranslateClass& translation : localization.translate) {
    // insert reports false in .second when the language is already in the set, so the second entry
    // for a language fails. The error is raised on the whole list because the clash lies between
    // two entries.
    if (!languages.insert(translation.lang).second) {
      from.Fail("translate", "two entries for " + std::string(ToString(translation.lang)));
    }
  }
  return localization;
}

// What the achievement records may count: each character's upgrade groups.
CastUpgradeGroups UpgradeGroupsOf(const std::vector<NpcSettings>& characters) {
  // Keyed by character id: the beauty and education group ids go together in one list, while the
  // flat group is kept separately.
  CastUpgradeGroups cast;
  for (const NpcSettings& character : characters) {
    cast[character.id] = {.upgradeGroups = {character.BeautyUpgrades.id, character.EducationUpgrades.id},
                          .flatGroup = character.FlatUpgrades.id};
  }
  return cast;
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order written here.
// The achievements are checked against the groups of the characters, so characters must stay
// declared before achievementSettings. If any reader throws, no installer is created and nothing
// has been bound.
SettingsInstaller::SettingsInstaller(const std::filesystem::path& contentDir)
    : resourcesData(ReadSettingsArrayFile(contentDir / "Settings" / "ResourcesData.json", ReadResourceData)),
      characters(NpcSettingsReader::ReadCharacters(contentDir / "Characters")),
      localization(ReadSettingsFile(contentDir / "Settings" / "LocalizationSO.json",
                                    [&](const SettingsObject& from) { return ReadLocalizationSO(from, contentDir); })),
      startingResources(ReadSettingsFile(contentDir / "Settings" / "ResourcesSettings.json", ReadResourcesSettings)),
      gameSettings(ReadSettingsFile(contentDir / "Settings" / "GameSettings.json", ReadGameSettings)),
      rouletteSettings(RouletteSettingsReader::Read(contentDir / "Settings" / "RouletteSettings.json")),
      dailyRewardSettings(DailyRewardSettingsReader::Read(contentDir / "Settings" / "DailyRewardSettings.json")),
      bankSettings(BankSettingsReader::Read(contentDir / "Settings" / "BankSettings.json")),
      animationSettings(AnimationSettingsReader::Read(contentDir / "Settings" / "AnimationSettings.json")),
      tutorialSettings(TutorialSettingsReader::Read(contentDir / "Settings" / "TutorialSettings.json")),
      analyticsSettings(ReadSettingsFile(contentDir / "Settings" / "AnalyticsSettings.json", ReadAnalyticsSettings)),
      achievementSettings(AchievementDataReader::Read(contentDir / AchievementsProvider::mainAchievementsPath,
                                                      UpgradeGroupsOf(characters))),
      slotMachineSettings(
          ReadSettingsFile(contentDir / "Settings" / "SlotMachineSettings.json", ReadSlotMachineSettings)),
      localizationFiles(
          LocalizationProvider::ReadLocalizationFiles(contentDir / LocalizationProvider::localizationsPath)) {}

// Every record is moved, not copied, so the members hold no usable data afterwards and a second
// call would bind emptied records.
void SettingsInstaller::InstallBindings(engine::Registry& registry) {
  registry.Bind(std::move(startingResources));
  registry.Bind(std::move(gameSettings));
  registry.Bind(std::move(resourcesData));
  registry.Bind(std::move(characters));
  registry.Bind(std::move(localization));
  registry.Bind(std::move(rouletteSettings));
  registry.Bind(std::move(dailyRewardSettings));
  registry.Bind(std::move(bankSettings));
  registry.Bind(std::move(animationSettings));
  registry.Bind(std::move(tutorialSettings));
  registry.Bind(std::move(analyticsSettings));
  registry.Bind(std::move(achievementSettings));
  registry.Bind(std::move(slotMachineSettings));
  // These go to the provider's static state instead of the registry, and have to be there before
  // PreLoader initialises the localisation.
  LocalizationProvider::SetLocalizationFiles(std::move(localizationFiles));
}
