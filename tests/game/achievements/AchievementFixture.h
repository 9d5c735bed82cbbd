#pragma once
// The achievements on a fresh save: the wallet, and a provider made over the records a test
// brings, counting from then on (tests/game/support/AchievementRecords.h builds the records).
//
//   Make(Settings(Earned("Money", ResourceType::Money, {Level(10), Level(20)})));
//   bus.Publish(ResourceEarnedMessage{ResourceType::Money, 25});
//   EXPECT_EQ(Logic("Money").GetLevel(), 1);

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/achievements/AchievementsProvider.h"
#include "game/core/ResourcesSettings.h"
#include "game/core/UserData.h"
#include "game/core/UserStorage.h"
#include "tests/game/screens/LocalizationFixture.h"
#include "tests/game/support/AchievementRecords.h"

inline std::unique_ptr<ResourcesEarnedAchievementData> Earned(const std::string& name, ResourceType type,
                                                              std::vector<AchievementLevel> levels) {
  auto record = Record<ResourcesEarnedAchievementData>(name, std::move(levels));
  record->resourceType = type;
  return record;
}

class AchievementFixture : public LocalizationFixture {
 protected:
  AchievementsProvider& Make(AchievementSettings records) {
    provider.reset();  // the old logic objects stop counting first
    settings = std::move(records);
    provider = std::make_unique<AchievementsProvider>(bus, userData, settings);
    return *provider;
  }
  AchievementLogicBase& Logic(const std::string& name) { return *provider->allAchievementLogics.at(name); }
  int Wallet(ResourceType type) const { return userData.Resources.Get(type, false); }
  // The save's entry "achievement_<key>_", 0 when absent.
  static int Stored(const std::string& key) {
    const auto& values = UserStaticStorage::Current()->intValues;
    const auto found = values.find("achievement_" + key + "_");
    return found == values.end() ? 0 : found->second;
  }

  UserData userData{bus, ResourcesSettings{}};
  AchievementSettings settings;
  std::unique_ptr<AchievementsProvider> provider;
};
