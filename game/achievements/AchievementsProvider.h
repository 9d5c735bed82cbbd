#pragma once
// The registry of achievements: one logic object per enabled record, made at start-up and counting
// for the whole run (they touch the save only when something they count happens). The screen lists
// mainAchievementsLogics in order; the hub's badge asks whether any of them waits for collection.
// Whoever has no provider injected finds it with the GetAchievementsProvider query.
//
// Each record kind is paired with the logic kind that counts it (dataToLogicPairs); a record of a
// kind without a pair cannot be made.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/bus/Bus.h"
#include "game/achievements/AchievementData.h"
#include "game/achievements/AchievementLogicBase.h"
#include "game/achievements/AchievementSettings.h"
#include "game/core/UserData.h"

class AchievementsProvider {
 public:
  using MakeLogic = std::function<std::unique_ptr<AchievementLogicBase>(const AchievementData&)>;

  // The folder of the records under the content folder.
  static constexpr const char* mainAchievementsPath = "Achievements";

  AchievementsProvider(engine::Bus& bus, UserData& userData, const AchievementSettings& settings);
  AchievementsProvider(const AchievementsProvider&) = delete;
  AchievementsProvider& operator=(const AchievementsProvider&) = delete;

  // A counting logic object for `data`, of the logic kind paired with its record kind; throws
  // std::logic_error for a kind without a pair.
  std::unique_ptr<AchievementLogicBase> GenerateAchievementLogic(const AchievementData& data);

  bool IsAnyMainAchievementWaitingForReward() const;
  // One for each achievement with a level to collect, however many levels wait.
  int GetMainAchievementWaitingForRewardCount() const;

  std::map<std::type_index, MakeLogic> dataToLogicPairs;
  std::map<std::string, AchievementLogicBase*> allAchievementLogics;  // by name
  std::vector<std::unique_ptr<AchievementLogicBase>> mainAchievementsLogics;  // in name order

 private:
  template <class Data, class Logic>
  void Pair();

  engine::Bus& _bus;
  UserData& _userData;
  engine::DisposableBag _subscriptions;
};
