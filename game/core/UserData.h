#pragma once
// Owns the wallet, seeds a new player's starting amounts once the save is loaded, and answers
// whether a price is affordable.

#include "engine/bus/Bus.h"
#include "game/core/Resources.h"
#include "game/core/ResourcesSettings.h"
#include "protocol/ResourceType.h"

class UserData {
 public:
  UserData(engine::Bus& bus, const ResourcesSettings& resourcesSettings);
  UserData(const UserData&) = delete;
  UserData& operator=(const UserData&) = delete;

  // Adds the starting amount of Energy, Crystals and Money where the wallet has no entry yet,
  // silently: an existing entry (also 0) is kept, and nothing is published.
  void Initialize();

  // True when the wallet holds at least `value` of `type`.
  bool Check(ResourceType type, int value) const;

  ::Resources Resources;

 private:
  ResourcesSettings _resourcesSettings;
  engine::DisposableBag _subscriptions;
};
