#pragma once
// The chain offer of the catalogue ("step_offer"): steps claimed one after another.

#include <string>
#include <vector>

#include "protocol/OfferRewardData.h"

// One step of the chain.
struct ChainOfferRewardData {
  std::string id{};
  std::vector<OfferRewardData> rewards{};
};

struct ChainOfferData {
  int recovery_time = 0;  // window length in minutes, the same for every chain window
  std::vector<ChainOfferRewardData> steps{};  // in claiming order
};
