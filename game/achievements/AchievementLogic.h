#pragma once
// The state every achievement kind shares, kept in the save under "achievement_<name>.points_",
// "achievement_<name>.level_" and "achievement_<name>.last.reward.received.level_". A kind says
// what it counts by subscribing in Subscribe (the base's first) and adding points from there.
//
// Points count toward the current level: reaching its pointsCount completes it (one level per
// counted event at most), and the level's points are taken off again unless it was the last level
// of a finite achievement. Collecting hands the next completed level's rewards to the wallet
// silently (they never count for achievements) and catches up one level when the points left are
// above the current level's need.

#include <algorithm>
#include <string>

#include "engine/bus/Bus.h"
#include "game/achievements/AchievementLogicBase.h"
#include "game/achievements/AchievementMessages.h"
#include "game/core/Resources.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserData.h"

template <class T>
class AchievementLogic : public AchievementLogicBase {
 public:
  AchievementLogic(const T& data, engine::Bus& bus) : _data(data), _storage(bus, "achievement"), _bus(bus) {}

  // The wallet the rewards go to, handed in by the provider that made the logic.
  void Construct(UserData& userData) { _userData = &userData; }

  void Initialize() override { Subscribe(); }
  const AchievementData& GetAchievementData() const override { return _data; }
  int GetPoints() const override { return _storage.Get(_data.name + ".points"); }
  int GetLevel() const override { return _storage.Get(_data.name + ".level"); }
  const AchievementLevel& GetCurrentLevelData() const override { return GetLevelData(GetLevel()); }
  const AchievementLevel& GetLevelToReceiveData() const override { return GetLevelData(GetLastRewardRecievedLevel()); }
  int GetLastRewardRecievedLevel() const override { return _storage.Get(_data.name + ".last.reward.received.level"); }
  bool IsAvailableAndVisible() const override { return true; }
  void ResetPoints() override { SetPoints(0); }

  void ReceiveNextLevel() override {
    const AchievementLevel& received = GetLevelToReceiveData();
    _storage.Set(_data.name + ".last.reward.received.level", GetLastRewardRecievedLevel() + 1);
    for (const AchievementRewardData& reward : received.rewards) {
      _userData->Resources.Add(reward.rewardType, false, reward.rewardCount);
    }
    // One level at most, and the points stay as they are.
    if (GetPoints() > GetCurrentLevelData().pointsCount && GetLevel() < LevelCount()) AddLevel();
    _bus.Publish(AchievementStateChangedMessage{_data.name});
  }

  // Levels past the last one read the last one.
  const AchievementLevel& GetLevelData(int level) const {
    return _data.levels[static_cast<std::size_t>(std::clamp(level, 0, LevelCount() - 1))];
  }

  void AddPoints(int count) {
    if (!_data.isInfinite && GetLevel() >= LevelCount()) return;
    const AchievementLevel& current = GetCurrentLevelData();
    // A threshold near the int range must not wrap the points round to a negative number.
    const int points = SaturatingAdd(GetPoints(), count);
    SetPoints(points);
    if (points < current.pointsCount) return;
    AddLevel();
    // The last level of a finite achievement keeps its points.
    if (GetLevel() < LevelCount() || _data.isInfinite) SetPoints(points - current.pointsCount);
  }

  void AddLevel() {
    _storage.Set(_data.name + ".level", GetLevel() + 1);
    _bus.Publish(AchievementStateChangedMessage{_data.name});
  }

 protected:
  // Each kind subscribes to what it counts, after the base.
  virtual void Subscribe() {}

  const T& _data;
  UserData* _userData = nullptr;
  IntStorage<std::string> _storage;
  engine::DisposableBag _disposables;
  engine::Bus& _bus;

 private:
  void SetPoints(int points) { _storage.Set(_data.name + ".points", points); }
  int LevelCount() const { return static_cast<int>(_data.levels.size()); }
};
