#pragma once
// The kinds of resource. Stored by member name in the save (ToString, EnumFromName), by number
// in messages.

#include <string_view>

#include "protocol/EnumNames.h"

enum class ResourceType {
  Default = 0,
  Money = 1,
  Energy = 2,
  Crystals = 3,
  Jackpot = 4,
  EventValue = 5,
};

template <>
struct EnumNames<ResourceType> {
  static constexpr auto names = std::to_array<EnumName<ResourceType>>({
      {ResourceType::Default, "Default"},
      {ResourceType::Money, "Money"},
      {ResourceType::Energy, "Energy"},
      {ResourceType::Crystals, "Crystals"},
      {ResourceType::Jackpot, "Jackpot"},
      {ResourceType::EventValue, "EventValue"},
  });
};
