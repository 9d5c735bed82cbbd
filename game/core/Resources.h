#pragma once
// The wallet: amounts per resource type inside the current save record. Every write announces
// itself (earned or wasted when counted, then ResourceChanged, then StorageRequest).

#include "engine/bus/Bus.h"
#include "protocol/ResourceType.h"

// a + b, clamped to the int range.
int SaturatingAdd(int a, int b);

class Resources {
 public:
  explicit Resources(engine::Bus& bus);

  // The stored amount, 0 when the type has no entry. The flag only matters for writes.
  int Get(ResourceType key, bool sendAchievementMessage) const;

  // Stores `value` as given (no clamping). With the flag, the change also counts as earned or
  // wasted for achievements and the main screen's indicators.
  void Set(ResourceType key, bool sendAchievementMessage, int value);

  // Every grant and every price goes through here: the sum is taken in 64 bits and clamped to the
  // int range, so a huge prize or price never wraps an amount around.
  void Add(ResourceType key, bool sendAchievementMessage, int amount);

 private:
  int GetResource(ResourceType type) const;

  engine::Bus& _bus;
};
