#pragma once
// Bus messages of the achievements.

#include <functional>
#include <string>

#include "protocol/ResourceType.h"

namespace engine {
class Node;
}
class AchievementsProvider;

// An upgrade item was bought.
struct UpgradeAchievementRequest {
  std::string characterId{};
  std::string upgradeId{};
};

// A clothing item was bought.
struct ClothesUpgradeAchievementRequest {
  std::string characterId{};
};

// Animates a counter after an achievement reward.
struct AchievementProgressShowRequest {
  ResourceType resourceType = ResourceType::Default;
  int startValue = 0;
  int endValue = 0;
};

// Plays the reward burst from startPoint.
struct AchievementExplosionRewardMessage {
  ResourceType type = ResourceType::Default;
  int rewardCount = 0;
  std::function<void()> action{};
  engine::Node* startPoint = nullptr;
};

// An achievement completed a level or had one collected (its badge looks again).
struct AchievementStateChangedMessage {
  std::string name{};
};

// A query: the provider answers by storing itself here, so the publisher reads it after Publish.
struct GetAchievementsProvider {
  // mutable: the bus hands receivers a const message, and the answer is written into it.
  mutable AchievementsProvider* achievementsProvider = nullptr;
};
