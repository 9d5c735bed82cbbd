#include "game/startup/SettingsInstaller.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/DataError.h"
#include "game/startup/SettingsObject.h"

namespace {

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

// A positive number of seconds: the energy timer divides time by it.
int RecoveryTime(const SettingsObject& from) {
  const int seconds = from.Get<int>("energyRecoveryTime");
  if (seconds <= 0) from.Fail("energyRecoveryTime", "must be at least 1 second");
  return seconds;
}

GameSettings ReadGameSettings(const SettingsObject& from) {
  GameSettings settings(from.GetArray("girlsPrefabs", ReadGirlViewTemplate));
  settings.energyRecoveryTime = RecoveryTime(from);
  settings.maxValueEnergy = from.Get<int>("maxValueEnergy");
  settings.amountEnergyRestored = from.Get<int>("amountEnergyRestored");
  settings.orientationType = from.Get<OrientationType>("orientationType");
  settings.defaultSelectionButtonIcon = from.Get<engine::Sprite>("defaultSelectionButtonIcon");
  settings.dialogueBoolsValues = from.GetArray("dialogueBoolsValues", ReadDialogueAnswerKeysDatas);
  settings.resourcesRewardData = from.GetArray("resourcesRewardData", ReadResourcesRewardData);
  settings.rouletteEnergyPurchaseDatas = from.GetArray("rouletteEnergyPurchaseDatas", ReadRouletteEnergyPurchaseData);
  settings.userStorageURL = from.Get<std::string>("userStorageURL");
  settings.privacyPolicyURL = from.Get<std::string>("privacyPolicyURL");
  settings.termsOfServiceURL = from.Get<std::string>("termsOfServiceURL");
  return settings;
}

// The object or array under `field` of an authored object, for records that nest other records.
const nlohmann::json& Member(const nlohmann::json& parent, std::string_view field, const std::string& source,
                             bool isArray) {
  if (!parent.is_object()) throw engine::DataError(source + ": expected a JSON object");
  const SettingsObject object(parent, source);
  const auto found = parent.find(field);
  if (found == parent.end()) object.Fail(field, "missing");
  if (isArray ? !found->is_array() : !found->is_object()) {
    object.Fail(field, isArray ? "expected array" : "expected object");
  }
  return *found;
}

// Each element of the array under `field`, read by read(json, source) with "source: field[i]".
template <class ReadItem>
auto ReadEach(const nlohmann::json& parent, std::string_view field, const std::string& source, ReadItem read) {
  const nlohmann::json& array = Member(parent, field, source, true);
  std::vector<std::invoke_result_t<ReadItem, const nlohmann::json&, const std::string&>> items;
  items.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    items.push_back(read(array[i], source + ": " + std::string(field) + "[" + std::to_string(i) + "]"));
  }
  return items;
}

RewardGalleryContentData ReadReward(const nlohmann::json& json, const std::string& source) {
  const SettingsObject from(json, source);
  return {.count = from.Get<int>("count"), .type = from.Get<ResourceType>("type")};
}

NpcContent ReadNpcContent(const nlohmann::json& json, const std::string& source) {
  const SettingsObject from(json, source);
  return {
      .id = from.Get<std::string>("id"),
      .preview = from.Get<engine::Sprite>("preview"),
      .content = from.Get<engine::Sprite>("content"),
      .Type = from.Get<ContentType>("Type"),
      .cost = from.Get<int>("cost"),
      .costType = from.Get<ResourceType>("costType"),
      .reward = ReadReward(Member(json, "reward", source, false), source + ": reward"),
  };
}

AnimatedNpcContent ReadAnimatedNpcContent(const nlohmann::json& json, const std::string& source) {
  const SettingsObject from(json, source);
  return {.id = from.Get<std::string>("id"), .content = from.Get<engine::Sprite>("content")};
}

FlatUpgradeItem ReadFlatUpgradeItem(const nlohmann::json& json, const std::string& source) {
  return {.background = SettingsObject(json, source).Get<engine::Sprite>("background")};
}

// Every animated item must animate one of the character's own content items.
void CheckAnimatedContent(const NpcSettings& character, const std::string& source) {
  for (std::size_t i = 0; i < character.animatedContent.size(); ++i) {
    const std::string& id = character.animatedContent[i].id;
    if (std::ranges::find(character.content, id, &NpcContent::id) == character.content.end()) {
      throw engine::DataError(source + ": animatedContent[" + std::to_string(i) + "]: field 'id': '" + id +
                              "' is none of the character's content ids");
    }
  }
}

NpcSettings ReadNpcSettings(const std::filesystem::path& file) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  const std::string source = file.string();
  if (!json.is_object()) throw engine::DataError(source + ": expected a JSON object");
  NpcSettings character{
      .id = SettingsObject(json, source).Get<std::string>("id"),
      .content = ReadEach(json, "content", source, ReadNpcContent),
      .animatedContent = ReadEach(json, "animatedContent", source, ReadAnimatedNpcContent),
      .FlatUpgrades = {.upgrades = ReadEach(Member(json, "FlatUpgrades", source, false), "upgrades",
                                            source + ": FlatUpgrades", ReadFlatUpgradeItem)},
  };
  if (character.id.empty()) SettingsObject(json, source).Fail("id", "must not be empty");
  CheckAnimatedContent(character, source);
  return character;
}

// Character ids key every per-character save entry and content ids share one status map: both
// must be unique across the whole cast.
void CheckUniqueIds(const std::vector<NpcSettings>& characters, const std::vector<std::filesystem::path>& files) {
  std::set<std::string_view> characterIds;
  std::set<std::string_view> contentIds;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const std::string source = files[i].string();
    if (!characterIds.insert(characters[i].id).second) {
      throw engine::DataError(source + ": field 'id': another character already has the id '" + characters[i].id + "'");
    }
    for (std::size_t k = 0; k < characters[i].content.size(); ++k) {
      const std::string& id = characters[i].content[k].id;
      if (!contentIds.insert(id).second) {
        throw engine::DataError(source + ": content[" + std::to_string(k) + "]: field 'id': '" + id +
                                "' is already used by another content item");
      }
    }
  }
}

// One character per JSON file, in file-name order; a content folder without Characters/ has none.
std::vector<NpcSettings> ReadCharacters(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(folder)) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
  }
  std::ranges::sort(files);
  std::vector<NpcSettings> characters;
  characters.reserve(files.size());
  for (const auto& file : files) characters.push_back(ReadNpcSettings(file));
  CheckUniqueIds(characters, files);
  return characters;
}

// One dialogue file per language, and each one shipped: the dialogue loads it on a language change.
LocalizationSO ReadLocalizationSO(const SettingsObject& from, const std::filesystem::path& contentDir) {
  LocalizationSO localization{.translate = from.GetArray("translate", [&](const SettingsObject& entry) {
    TranslateClass translation{.lang = entry.Get<GameLanguage>("lang"), .file = entry.Get<std::string>("file")};
    if (!std::filesystem::is_regular_file(contentDir / translation.file)) {
      entry.Fail("file", "no such file '" + translation.file + "'");
    }
    return translation;
  })};
  std::set<GameLanguage> languages;
  for (const TranslateClass& translation : localization.translate) {
    if (!languages.insert(translation.lang).second) {
      from.Fail("translate", "two entries for " + std::string(ToString(translation.lang)));
    }
  }
  return localization;
}

}  // namespace

SettingsInstaller::SettingsInstaller(const std::filesystem::path& contentDir)
    : resourcesData(ReadSettingsArrayFile(contentDir / "Settings" / "ResourcesData.json", ReadResourceData)),
      characters(ReadCharacters(contentDir / "Characters")),
      localization(ReadSettingsFile(contentDir / "Settings" / "LocalizationSO.json",
                                    [&](const SettingsObject& from) { return ReadLocalizationSO(from, contentDir); })),
      startingResources(ReadSettingsFile(contentDir / "Settings" / "ResourcesSettings.json", ReadResourcesSettings)),
      gameSettings(ReadSettingsFile(contentDir / "Settings" / "GameSettings.json", ReadGameSettings)),
      localizationFiles(
          LocalizationProvider::ReadLocalizationFiles(contentDir / LocalizationProvider::localizationsPath)) {}

void SettingsInstaller::InstallBindings(engine::Registry& registry) {
  registry.Bind(std::move(startingResources));
  registry.Bind(std::move(gameSettings));
  registry.Bind(std::move(resourcesData));
  registry.Bind(std::move(characters));
  registry.Bind(std::move(localization));
  // Next, as their subsystems arrive: rouletteSettings, dailyRewardSettings, bankSettings,
  // animationSettings, tutorialSettings.
  LocalizationProvider::SetLocalizationFiles(std::move(localizationFiles));
}
