/*
 * Seeds the wallet on each LoadSavesReques and compares its amounts with prices.
 */
#include "game/core/UserData.h"

#include "game/core/CoreMessages.h"
#include "game/core/UserStorage.h"

UserData::UserData(engine::Bus& bus, const ResourcesSettings& resourcesSettings)
    : Resources(bus), _resourcesSettings(resourcesSettings) {
  _subscriptions += bus.Subscribe<LoadSavesReques>([this](const LoadSavesReques&) { Initialize(); });
}

void UserData::Initialize() {
  auto& wallet = UserStaticStorage::Current()->resourcesValues;
  // try_emplace leaves a stored amount alone, so a player who spent down to 0 gets no second
  // starting sum on the next load.
  wallet.try_emplace(ResourceType::Energy, _resourcesSettings.Energy);
  wallet.try_emplace(ResourceType::Crystals, _resourcesSettings.Crystals);
  wallet.try_emplace(ResourceType::Money, _resourcesSettings.Dollars);
}

bool UserData::Check(ResourceType type, int value) const { return Resources.Get(type, false) >= value; }
