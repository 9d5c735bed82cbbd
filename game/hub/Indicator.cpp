/*
 * Adds a hidden badge to the owner and calls the virtual UpdateView on each earned or wasted
 * resource.
 */
#include "game/hub/Indicator.h"

#include "game/core/CoreMessages.h"

namespace {

constexpr float kBadgeSize = 58;
constexpr engine::Vec2 kBadgeOffset{6, -6};  // a little over the corner

}  // namespace

Indicator::Indicator(engine::Node& owner, engine::Bus& bus)
    : indicator(owner.AddChild<engine::Image>("indicator", engine::Sprite{"Art/Icons/Badge.svg"})), _bus(bus) {
  // Anchored to the top-right corner, the badge sticks out 6 to the right and 6 above.
  indicator.Place({1, 0}, kBadgeOffset, {kBadgeSize, kBadgeSize});
  indicator.raycastTarget = false;  // the button beneath takes the taps
  indicator.active = false;
  _subscriptions += bus.Subscribe<ResourceEarnedMessage>([this](const ResourceEarnedMessage&) { UpdateView(); });
  _subscriptions += bus.Subscribe<ResourceWastedMessage>([this](const ResourceWastedMessage&) { UpdateView(); });
}
