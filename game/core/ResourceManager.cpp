/*
 * Passes currency calls on to the wallet, reads with the counting flag off and writes with it on,
 * and keeps the event counters through typed storages under fixed keys.
 */
#include "game/core/ResourceManager.h"

// `_userData` is held by reference, so it must outlive this object.
ResourceManager::ResourceManager(UserData& userData, engine::Bus& bus)
    : _userData(userData), eventValue(bus, ""), maxEventIndex(bus, "") {}

int ResourceManager::Dollars() const { return _userData.Resources.Get(ResourceType::Money, false); }
// The value is the new total, not a change: 70 over a stored 100 counts as 30 wasted.
void ResourceManager::SetDollars(int value) { _userData.Resources.Set(ResourceType::Money, true, value); }

int ResourceManager::Crystals() const { return _userData.Resources.Get(ResourceType::Crystals, false); }
void ResourceManager::SetCrystals(int value) { _userData.Resources.Set(ResourceType::Crystals, true, value); }

int ResourceManager::Energy() const { return _userData.Resources.Get(ResourceType::Energy, false); }
void ResourceManager::SetEnergy(int value) { _userData.Resources.Set(ResourceType::Energy, true, value); }

void ResourceManager::Add(ResourceType type, int amount) { _userData.Resources.Add(type, true, amount); }

float ResourceManager::EventValue() const { return eventValue.Get(EventValueKey); }
void ResourceManager::SetEventValue(float value) { eventValue.Set(EventValueKey, value); }

int ResourceManager::MaxEventIndex() const { return maxEventIndex.Get(MaxEventIndexKey); }
void ResourceManager::SetMaxEventIndex(int value) { maxEventIndex.Set(MaxEventIndexKey, value); }
