#pragma once
// What a wheel cell pays when the wheel stops on it (a rate entry's rewardType).

#include <cstdint>

#include "protocol/EnumNames.h"

enum class RouletteRewardType : std::int32_t {
  Jackpot = 0,     // money, reward x bet, presented as a jackpot; ends auto-spin
  EventValue = 1,  // money, reward x bet, plus event points
  Flirt = 2,       // a labelled cell only
  Dialoge = 3,     // a labelled cell only
  Money = 4,
  Crystals = 5,
  Energy = 6,
  None = 7,
};

template <>
struct EnumNames<RouletteRewardType> {
  static constexpr auto names = std::to_array<EnumName<RouletteRewardType>>({
      {RouletteRewardType::Jackpot, "Jackpot"},
      {RouletteRewardType::EventValue, "EventValue"},
      {RouletteRewardType::Flirt, "Flirt"},
      {RouletteRewardType::Dialoge, "Dialoge"},
      {RouletteRewardType::Money, "Money"},
      {RouletteRewardType::Crystals, "Crystals"},
      {RouletteRewardType::Energy, "Energy"},
      {RouletteRewardType::None, "None"},
  });
};
