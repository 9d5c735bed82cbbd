#pragma once
// Loads the authored settings records from the content folder (Settings/<Record>.json, one
// character per file under Characters/) and binds each into the registry as one shared instance.
// The achievement records (one file each under Achievements/) come last, checked against the cast.
// The translation files under Localization/ are read with them and handed to the
// LocalizationProvider, which parses them when loading reaches localisation.

#include <filesystem>
#include <vector>

#include "engine/di/Registry.h"
#include "game/analytics/AnalyticsSettings.h"
#include "game/achievements/AchievementSettings.h"
#include "game/bank/BankSettings.h"
#include "game/characters/NpcSettings.h"
#include "game/core/ResourceData.h"
#include "game/core/ResourcesSettings.h"
#include "game/daily/DailyRewardSettings.h"
#include "game/screens/LocalizationProvider.h"
#include "game/screens/LocalizationSO.h"
#include "game/core/GameSettings.h"
#include "game/slots/SlotMachineSettings.h"
#include "game/tutorial/TutorialSettings.h"
#include "game/wheel/AnimationSettings.h"
#include "game/wheel/RouletteSettings.h"

class SettingsInstaller {
 public:
  // Reads every record now; a broken file throws engine::DataError naming the file and field.
  explicit SettingsInstaller(const std::filesystem::path& contentDir);

  // Hands the records over to the registry, in binding order.
  void InstallBindings(engine::Registry& registry);

 private:
  // The authored records, in declaration order.
  std::vector<ResourceData> resourcesData;
  std::vector<NpcSettings> characters;  // in file-name order
  LocalizationSO localization;
  ResourcesSettings startingResources;
  GameSettings gameSettings;
  RouletteSettings rouletteSettings;
  DailyRewardSettings dailyRewardSettings;
  BankSettings bankSettings;
  AnimationSettings animationSettings;
  TutorialSettings tutorialSettings;
  AnalyticsSettings analyticsSettings;
  AchievementSettings achievementSettings;
  SlotMachineSettings slotMachineSettings;
  std::vector<LocalizationFile> localizationFiles;
};
