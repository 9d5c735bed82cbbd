#pragma once
// One achievement at run time, as the screen and the badge see it: its points toward the current
// level, the levels completed and the levels collected, and the collection of the next level's
// rewards. AchievementLogic<T> holds the state; each kind only says what it counts.

#include "game/achievements/AchievementData.h"

class AchievementsProvider;

class AchievementLogicBase {
 public:
  AchievementLogicBase() = default;
  AchievementLogicBase(const AchievementLogicBase&) = delete;
  AchievementLogicBase& operator=(const AchievementLogicBase&) = delete;
  virtual ~AchievementLogicBase() = default;

  // Starts counting.
  virtual void Initialize() = 0;
  virtual const AchievementData& GetAchievementData() const = 0;
  virtual int GetPoints() const = 0;
  virtual int GetLevel() const = 0;  // levels completed
  virtual const AchievementLevel& GetCurrentLevelData() const = 0;
  // The level whose rewards are next to collect.
  virtual const AchievementLevel& GetLevelToReceiveData() const = 0;
  virtual int GetLastRewardRecievedLevel() const = 0;  // levels collected
  virtual bool IsAvailableAndVisible() const = 0;
  // Collects the next completed level: its rewards go to the wallet.
  virtual void ReceiveNextLevel() = 0;
  virtual void ResetPoints() = 0;

  // A completed level waits for collection.
  bool IsWaitingForReward() const { return GetLastRewardRecievedLevel() < GetLevel(); }
  // Every level of a finite achievement is completed.
  bool IsDone() const {
    const AchievementData& data = GetAchievementData();
    return !data.isInfinite && GetLevel() >= static_cast<int>(data.levels.size());
  }

  AchievementsProvider* achievementsProvider = nullptr;  // the registry that made it
};
