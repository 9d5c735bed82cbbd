#pragma once
// The welcome offer of the catalogue ("conversion_offer").

#include <string>
#include <vector>

#include "protocol/OfferRewardData.h"

struct WelcomeOfferData {
  std::string id{};
  int recovery_time = 0;  // window length in minutes
  std::vector<OfferRewardData> rewards{};
};
