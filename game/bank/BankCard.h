#pragma once
// What the bank's item cards share: the claim button along a card's foot.

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Node.h"
#include "game/screens/ButtonScalable.h"

namespace bankcard {

// The "claimButton" of `size`, centred `bottom` above the card's foot, with a bold "label" whose
// words are set later.
ButtonScalable& AddClaimButton(engine::Node& card, float bottom, engine::Vec2 size, engine::Bus& bus,
                               engine::FrameLoop& loop);

}  // namespace bankcard
