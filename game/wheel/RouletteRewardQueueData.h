#pragma once
// A prize already in the wallet that still waits to be presented. Not saved: a closed game loses
// only the presentation.

#include "protocol/ResourceType.h"

struct RouletteRewardQueueData {
  int rewardCount = 0;
  int previousResourceCount = 0;  // the amount (or the event points) before the grant
  int previousEventMaxIndex = 0;  // the milestone index before the grant; event points only
  ResourceType resourceType = ResourceType::Default;
};
