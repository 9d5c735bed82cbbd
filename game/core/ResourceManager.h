#pragma once
// Named accessors for the everyday currencies (in the wallet) and the wheel-event counters
// (in the save, outside the wallet).

#include <string>

#include "engine/bus/Bus.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserData.h"

class ResourceManager {
 public:
  static constexpr const char* EventValueKey = "current_event_value";
  static constexpr const char* MaxEventIndexKey = "max_event_value";

  ResourceManager(UserData& userData, engine::Bus& bus);

  // Reads are uncounted; writes count for achievements and indicators.
  int Dollars() const;
  void SetDollars(int value);
  int Crystals() const;
  void SetCrystals(int value);
  int Energy() const;
  void SetEnergy(int value);
  // A counted grant (a negative amount spends), saturating: see Resources::Add.
  void Add(ResourceType type, int amount);

  // Written through the typed storages: StorageRequest only, no resource message.
  float EventValue() const;
  void SetEventValue(float value);
  int MaxEventIndex() const;
  void SetMaxEventIndex(int value);

 private:
  UserData& _userData;
  FloatStorage<std::string> eventValue;
  IntStorage<std::string> maxEventIndex;
};
