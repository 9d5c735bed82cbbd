#pragma once
// Kind of an offer; the member name is part of the offers' stored keys ("WelcomeOffer_time_left").

#include "protocol/EnumNames.h"

enum class OfferContentType {
  None = 0,
  WelcomeOffer = 1,
  ChainOffer = 2,
};

template <>
struct EnumNames<OfferContentType> {
  static constexpr auto names = std::to_array<EnumName<OfferContentType>>({
      {OfferContentType::None, "None"},
      {OfferContentType::WelcomeOffer, "WelcomeOffer"},
      {OfferContentType::ChainOffer, "ChainOffer"},
  });
};
