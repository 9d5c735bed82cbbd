#pragma once
// One energy pack of the not-enough-energy popup: the energy it gives and its buy button with
// the price in crystals.
//
//   <name>                 the card
//     icon, rewardCountText ("X" and the energy), caption
//     button               background, crystalIcon, costCountText

#include <functional>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"

class EnergyItemView {
 public:
  static constexpr engine::Vec2 Size{820, 170};
  static constexpr const char* CaptionKey = "NotEnoughEnergy.PackCaption";

  // The card under `parent`, named `name`, placed by the popup.
  EnergyItemView(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop);
  EnergyItemView(const EnergyItemView&) = delete;
  EnergyItemView& operator=(const EnergyItemView&) = delete;

  // Shows the pack; a click on the button calls `callback`.
  void Init(int rewardCount, int costCount, std::function<void()> callback);

  engine::Image& card;
  engine::Image& icon;
  engine::Text& rewardCountText;
  engine::Text& caption;
  ButtonScalable& button;
  engine::Text& costCountText;

 private:
  LocalizedText _caption;
  engine::Subscription _click;
};
