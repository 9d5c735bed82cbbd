#pragma once
// The authored global settings record: energy numbers, orientation, per-resource icons, the
// character selector's figures, energy packs and the server and web page addresses.

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/core/GirlViewTemplate.h"
#include "protocol/ResourceType.h"
#include "game/core/DialogueAnswerKeysDatas.h"
#include "game/core/RouletteEnergyPurchaseData.h"
#include "game/core/OrientationType.h"

// The icon shown for one resource type.
struct ResourcesRewardData {
  ResourceType resourceType = ResourceType::Default;
  engine::Sprite iconSprire{};
};

class GameSettings {
 public:
  GameSettings() = default;
  explicit GameSettings(std::vector<GirlViewTemplate> girlsPrefabs) : girlsPrefabs(std::move(girlsPrefabs)) {}

  int energyRecoveryTime = 0;    // seconds per energy recovery step
  int maxValueEnergy = 0;        // energy cap
  int amountEnergyRestored = 0;  // energy added per recovery step
  OrientationType orientationType = OrientationType::Vertical;
  engine::Sprite defaultSelectionButtonIcon;  // choice buttons with no character behind them
  std::vector<DialogueAnswerKeysDatas> dialogueBoolsValues;  // by dialogue node index

 private:
  std::vector<GirlViewTemplate> girlsPrefabs;  // figures of the character selector, in order

 public:
  std::vector<ResourcesRewardData> resourcesRewardData;
  std::vector<RouletteEnergyPurchaseData> rouletteEnergyPurchaseDatas;  // energy packs for crystals
  std::string userStorageURL;     // save endpoint, relative to the game server's address
  std::string privacyPolicyURL;   // opened in the system browser
  std::string termsOfServiceURL;  // opened in the system browser

  const std::vector<GirlViewTemplate>& GetGirlsPrefabsDatas() const { return girlsPrefabs; }

  // The icon of the first resourcesRewardData entry of that type. A type without an entry is a
  // configuration error: throws engine::DataError naming the type.
  const engine::Sprite& GetResourceSprite(ResourceType type) const;
};
