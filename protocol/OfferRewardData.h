#pragma once
// One reward of an offer or of a chain step.

#include "protocol/ResourceType.h"

struct OfferRewardData {
  ResourceType type = ResourceType::Default;
  int amount = 0;
};
