/*
 * Connects each achievement kind to the bus message it counts. Initialize in the base class calls
 * Subscribe, which registers a handler; the handler compares the message with the kind's record
 * and, on a match, calls AddPoints, where levels and saved values are dealt with. The resource
 * kinds add the message's count, the purchase kinds add 1 per message.
 */
#include "game/achievements/AchievementLogics.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// Group ids are authored in ASCII, so folding ASCII letters is the whole of ignoring their case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Texts of different length are never equal. The parameters are unsigned char because
  // std::tolower is undefined for negative values.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Both upgrade kinds listen to the same message, so the group id is what tells a flat purchase
// from the others.
bool CountsUpgrade(const UpgradeAchievementRequest& message, const std::string& characterId,
                   const std::string& upgrade) {
  return message.characterId == characterId && EqualsIgnoringCase(message.upgradeId, upgrade);
}

}  // namespace

void ResourcesEarnedAchievementLogic::Subscribe() {
  AchievementLogic::Subscribe();
  // The handler keeps a raw `this`, so the subscription must not outlive the logic; the logic's
  // own bag holds it.
  _disposables += _bus.Subscribe<ResourceEarnedMessage>([this](const ResourceEarnedMessage& m) { OnResourceEarned(m); });
}

void ResourcesEarnedAchievementLogic::OnResourceEarned(const ResourceEarnedMessage& message) {
  // One message completes one level at most: 250 earned from zero toward a first level of 100,
  // with more levels to come, completes it and leaves 150 points.
  if (message.type == _data.resourceType) AddPoints(message.count);
}

void ResourcesWasteAchievementLogic::Subscribe() {
  AchievementLogic::Subscribe();
  _disposables += _bus.Subscribe<ResourceWastedMessage>([this](const ResourceWastedMessage& m) { OnResourceWasted(m); });
}

void ResourcesWasteAchievementLogic::OnResourceWasted(const ResourceWastedMessage& message) {
  if (message.type == _data.resourceType) AddPoints(message.count);
}

void UpgradeMadeAchievementLogic::Subscribe() {
  AchievementLogic::Subscribe();
  _disposables += _bus.Subscribe<UpgradeAchievementRequest>([this](const UpgradeAchievementRequest& m) { OnUpgrade(m); });
}

void UpgradeMadeAchievementLogic::OnUpgrade(const UpgradeAchievementRequest& message) {
  if (CountsUpgrade(message, _data.characterId, _data.upgrade)) AddPoints(1);
}

void FlatUpgradeMadeAchievementLogic::Subscribe() {
  AchievementLogic::Subscribe();
  _disposables += _bus.Subscribe<UpgradeAchievementRequest>([this](const UpgradeAchievementRequest& m) { OnUpgrade(m); });
}

void FlatUpgradeMadeAchievementLogic::OnUpgrade(const UpgradeAchievementRequest& message) {
  if (CountsUpgrade(message, _data.characterId, _data.upgrade)) AddPoints(1);
}

void ClothesUpgradeMadeAchievementLogic::Subscribe() {
  AchievementLogic::Subscribe();
  _disposables += _bus.Subscribe<ClothesUpgradeAchievementRequest>(
      [this](const ClothesUpgradeAchievementRequest& m) { OnClothes(m); });
}

void ClothesUpgradeMadeAchievementLogic::OnClothes(const ClothesUpgradeAchievementRequest& message) {
  if (message.characterId == _data.characterId) AddPoints(1);
}
