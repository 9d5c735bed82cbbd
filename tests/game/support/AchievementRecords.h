#pragma once
// Achievement records for the tests, in memory, named as the shipped files name their keys:
//
//   auto money = Record<ResourcesEarnedAchievementData>("Money", {Level(10, {Reward(5, Crystals)}), Level(20)});
//   money->resourceType = ResourceType::Money;        // caption "Money.Caption", icon "Art/Money.svg"
//   AchievementSettings settings = Settings(std::move(money), std::move(gifts));

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/achievements/AchievementData.h"
#include "game/achievements/AchievementSettings.h"

inline AchievementRewardData Reward(int rewardCount, ResourceType rewardType) {
  return {.rewardCount = rewardCount, .rewardType = rewardType};
}

inline AchievementLevel Level(int pointsCount, std::vector<AchievementRewardData> rewards = {}) {
  return {.pointsCount = pointsCount, .rewards = std::move(rewards)};
}

template <class T>
std::unique_ptr<T> Record(const std::string& name, std::vector<AchievementLevel> levels) {
  auto record = std::make_unique<T>();
  record->name = name;
  record->captionKey = name + ".Caption";
  record->descriptionKey = name + ".Description";
  record->image = engine::Sprite{"Art/" + name + ".svg"};
  record->levels = std::move(levels);
  return record;
}

template <class... Records>
AchievementSettings Settings(Records... records) {
  AchievementSettings settings;
  (settings.achievements.push_back(std::move(records)), ...);
  return settings;
}
