/*
 * Makes the logic object for each enabled record and answers which of them have a reward waiting.
 * The constructor first fills the table from record kind to logic kind, then runs the records
 * through it, and only then answers GetAchievementsProvider queries.
 */
#include "game/achievements/AchievementsProvider.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "engine/di/Registry.h"
#include "game/achievements/AchievementLogics.h"
#include "game/achievements/AchievementMessages.h"

template <class Data, class Logic>
void AchievementsProvider::Pair() {
  // The key is the record's exact type, so a record class derived from a paired one needs a pair
  // of its own.
  dataToLogicPairs[typeid(Data)] = [this](const AchievementData& data) {
    auto logic = std::make_unique<Logic>(dynamic_cast<const Data&>(data), _bus);
    logic->Construct(_userData);
    return logic;
  };
}

AchievementsProvider::AchievementsProvider(engine::Bus& bus, UserData& userData, const AchievementSettings& settings)
    : _bus(bus), _userData(userData) {
  Pair<ResourcesEarnedAchievementData, ResourcesEarnedAchievementLogic>();
  Pair<ResourcesWasteAchievementData, ResourcesWasteAchievementLogic>();
  Pair<UpgradeMadeAchievementData, UpgradeMadeAchievementLogic>();
  Pair<FlatUpgradeMadeAchievementData, FlatUpgradeMadeAchievementLogic>();
  Pair<ClothesUpgradeMadeAchievementData, ClothesUpgradeMadeAchievementLogic>();

  // The reader has refused two records of one name, so every name is here once.
  for (const auto& data : settings.achievements) {
    if (data->isDisable) continue;
    auto& logic = mainAchievementsLogics.emplace_back(GenerateAchievementLogic(*data));
    // A plain pointer beside the owning one: it stays valid when the vector grows, since only the
    // unique_ptr moves.
    allAchievementLogics[data->name] = logic.get();
  }
  _subscriptions += bus.Subscribe<GetAchievementsProvider>(
      [this](const GetAchievementsProvider& m) { m.achievementsProvider = this; });
}

std::unique_ptr<AchievementLogicBase> AchievementsProvider::GenerateAchievementLogic(const AchievementData& data) {
  const auto pair = dataToLogicPairs.find(typeid(data));
  if (pair == dataToLogicPairs.end()) {
    // Thrown while the constructor runs, this leaves no provider at all.
    throw std::logic_error("Achievement " + data.name + ": no logic counts records of the kind " +
                           engine::TypeName(typeid(data)));
  }
  std::unique_ptr<AchievementLogicBase> logic = pair->second(data);
  // Set before Initialize so the logic can reach the provider there, though at start-up the logic
  // itself is not yet in either list.
  logic->achievementsProvider = this;
  logic->Initialize();
  return logic;
}

bool AchievementsProvider::IsAnyMainAchievementWaitingForReward() const {
  return std::ranges::any_of(mainAchievementsLogics, [](const auto& logic) { return logic->IsWaitingForReward(); });
}

int AchievementsProvider::GetMainAchievementWaitingForRewardCount() const {
  return static_cast<int>(
      std::ranges::count_if(mainAchievementsLogics, [](const auto& logic) { return logic->IsWaitingForReward(); }));
}
