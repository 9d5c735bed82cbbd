#pragma once
// The authored achievement records (content/Achievements/<name>.json, described in the folder's
// README): what an achievement counts, its levels and each level's rewards. One record kind per
// thing counted; AchievementsProvider pairs each kind with the logic that counts it.

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "protocol/ResourceType.h"

struct AchievementRewardData {
  int rewardCount = 0;
  ResourceType rewardType = ResourceType::Default;
};

struct AchievementLevel {
  int pointsCount = 0;  // the points this level needs, counted from the previous level's end
  std::vector<AchievementRewardData> rewards{};
};

class AchievementDataBase {
 public:
  virtual ~AchievementDataBase() = default;

  std::string name{};  // the file's stem: unique, and the stem of the achievement's save keys
  std::string captionKey{};
  std::string descriptionKey{};
  engine::Sprite image{};
};

class AchievementData : public AchievementDataBase {
 public:
  bool isInfinite = false;  // past its last level it keeps completing that level again
  bool isDisable = false;   // left out of the game
  std::vector<AchievementLevel> levels{};  // never empty
};

// Counts what a counted wallet write adds to `resourceType`.
class ResourcesEarnedAchievementData : public AchievementData {
 public:
  ResourceType resourceType = ResourceType::Default;
};

// Counts what a counted wallet write takes from `resourceType`.
class ResourcesWasteAchievementData : public AchievementData {
 public:
  ResourceType resourceType = ResourceType::Default;
};

// Counts the items bought from one of the character's beauty or education groups; `upgrade` is
// the group's id.
class UpgradeMadeAchievementData : public AchievementData {
 public:
  std::string characterId{};
  std::string upgrade{};
};

// Counts the items bought from the character's flat group; `upgrade` is the group's id.
class FlatUpgradeMadeAchievementData : public AchievementData {
 public:
  std::string characterId{};
  std::string upgrade{};
};

// Counts the clothes bought for the character.
class ClothesUpgradeMadeAchievementData : public AchievementData {
 public:
  std::string characterId{};
};
