#include "game/bank/BankCard.h"

#include "game/screens/Style.h"

namespace bankcard {

ButtonScalable& AddClaimButton(engine::Node& card, float bottom, engine::Vec2 size, engine::Bus& bus,
                               engine::FrameLoop& loop) {
  auto& claim = style::AddButton(card, "claimButton", bus, loop);
  // Pivoted on its middle, so that a press shrinks it about its centre.
  claim.Place({0.5f, 1}, {0, -(bottom + size.y / 2)}, size);
  claim.pivot = {0.5f, 0.5f};
  style::AddLabel(claim, "label", style::ButtonFont).bold = true;
  return claim;
}

}  // namespace bankcard
