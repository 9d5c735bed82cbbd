#pragma once
// Status of one offer slot, stored as its number.

#include "protocol/EnumNames.h"

enum class OfferStatusType {
  NotShown = 0,
  Active = 1,
  Showed = 2,
};

template <>
struct EnumNames<OfferStatusType> {
  static constexpr auto names = std::to_array<EnumName<OfferStatusType>>({
      {OfferStatusType::NotShown, "NotShown"},
      {OfferStatusType::Active, "Active"},
      {OfferStatusType::Showed, "Showed"},
  });
};
