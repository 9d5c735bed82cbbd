#pragma once
// Bus messages of the lucky wheel.

#include <functional>

#include "protocol/ResourceType.h"

// Presents one wheel prize; action, when set, runs after the presentation.
struct RouletteRewardMessage {
  ResourceType resourceType = ResourceType::Default;
  int rewardCount = 0;
  std::function<void()> action{};
};

// A prize presentation ended.
struct EndedRouletteAnimationRewardMessage {};

// A new wheel event period started.
struct EventTimerUpdateRequest {};
