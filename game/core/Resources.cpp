/*
 * Reads and writes amounts in the save record that is current at each call, holding none itself.
 * Add goes through Set, which stores the new amount before publishing, so handlers can already
 * read it.
 */
#include "game/core/Resources.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/CoreMessages.h"
#include "game/core/UserStorage.h"

int SaturatingAdd(int a, int b) {
  constexpr std::int64_t lowest = std::numeric_limits<int>::min();
  constexpr std::int64_t highest = std::numeric_limits<int>::max();
  // 2147483647 + 1 stays 2147483647, because the sum is formed in 64 bits before clamping.
  return static_cast<int>(std::clamp(std::int64_t{a} + b, lowest, highest));
}

Resources::Resources(engine::Bus& bus) : _bus(bus) {}

int Resources::Get(ResourceType key, bool /*sendAchievementMessage*/) const { return GetResource(key); }

void Resources::Set(ResourceType key, bool sendAchievementMessage, int value) {
  const int old = GetResource(key);
  UserStaticStorage::Current()->resourcesValues.insert_or_assign(key, value);

  // Wide enough for any two amounts; a count beyond int saturates rather than wrapping.
  const std::int64_t delta = std::int64_t{value} - old;
  // Going from 2147483647 to -1 is a drop of 2147483648, reported as 2147483647.
  const auto count = [](std::int64_t amount) {
    return static_cast<int>(std::min<std::int64_t>(amount, std::numeric_limits<int>::max()));
  };
  if (sendAchievementMessage && delta >= 1) {
    _bus.Publish(ResourceEarnedMessage{key, count(delta)});
  } else if (sendAchievementMessage && delta < 0) {
    _bus.Publish(ResourceWastedMessage{key, count(-delta)});
  }
  // Sent even when the amount is unchanged; a change of 0 counts as neither earned nor wasted.
  _bus.Publish(ResourceChanged{value, key});
  _bus.Publish(StorageRequest{});
}

void Resources::Add(ResourceType key, bool sendAchievementMessage, int amount) {
  Set(key, sendAchievementMessage, SaturatingAdd(GetResource(key), amount));
}

int Resources::GetResource(ResourceType type) const {
  const auto& wallet = UserStaticStorage::Current()->resourcesValues;
  const auto found = wallet.find(type);
  // Looked up with find rather than operator[], so a read adds no entry to the save.
  return found == wallet.end() ? 0 : found->second;
}
