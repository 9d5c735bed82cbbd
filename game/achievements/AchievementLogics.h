#pragma once
// The five achievement kinds, each counting its own message (AchievementLogic.h holds what they
// share):
//
//   ResourcesEarnedAchievementLogic     ResourceEarnedMessage of its resource: the amount earned
//   ResourcesWasteAchievementLogic      ResourceWastedMessage of its resource: the amount spent
//   UpgradeMadeAchievementLogic         UpgradeAchievementRequest of its character and beauty or
//   FlatUpgradeMadeAchievementLogic     education group (flat group): 1 per item bought
//   ClothesUpgradeMadeAchievementLogic  ClothesUpgradeAchievementRequest of its character: 1
//
// Character ids match exactly; an upgrade group's id matches whatever its letter case.

#include "game/achievements/AchievementData.h"
#include "game/achievements/AchievementLogic.h"
#include "game/achievements/AchievementMessages.h"
#include "game/core/CoreMessages.h"

class ResourcesEarnedAchievementLogic : public AchievementLogic<ResourcesEarnedAchievementData> {
 public:
  using AchievementLogic::AchievementLogic;

 protected:
  void Subscribe() override;

 private:
  void OnResourceEarned(const ResourceEarnedMessage& message);
};

class ResourcesWasteAchievementLogic : public AchievementLogic<ResourcesWasteAchievementData> {
 public:
  using AchievementLogic::AchievementLogic;

 protected:
  void Subscribe() override;

 private:
  void OnResourceWasted(const ResourceWastedMessage& message);
};

class UpgradeMadeAchievementLogic : public AchievementLogic<UpgradeMadeAchievementData> {
 public:
  using AchievementLogic::AchievementLogic;

 protected:
  void Subscribe() override;

 private:
  void OnUpgrade(const UpgradeAchievementRequest& message);
};

class FlatUpgradeMadeAchievementLogic : public AchievementLogic<FlatUpgradeMadeAchievementData> {
 public:
  using AchievementLogic::AchievementLogic;

 protected:
  void Subscribe() override;

 private:
  void OnUpgrade(const UpgradeAchievementRequest& message);
};

class ClothesUpgradeMadeAchievementLogic : public AchievementLogic<ClothesUpgradeMadeAchievementData> {
 public:
  using AchievementLogic::AchievementLogic;

 protected:
  void Subscribe() override;

 private:
  void OnClothes(const ClothesUpgradeAchievementRequest& message);
};
