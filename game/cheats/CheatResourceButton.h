#pragma once
// One grant or take of the cheat menu: a button named "<resource>_Earn_<amount>" or
// "<resource>_Spend_<amount>" ("Crystals_Earn_1000", "Money_Spend_100") whose label says what a
// tap does ("+ 1000 Crystals", "- 100 Money"). What the tap does is the menu's.

#include <functional>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Text.h"
#include "game/cheats/CheatButtonTemplate.h"
#include "game/screens/ButtonScalable.h"
#include "protocol/ResourceType.h"

class CheatResourceButton {
 public:
  // The button goes under `container`, in `look`; the holder places it. A positive
  // `resourceCount` grants that much, a negative one takes it.
  CheatResourceButton(engine::Node& container, ResourceType type, int resourceCount, const CheatButtonTemplate& look,
                      engine::Bus& bus, engine::FrameLoop& loop);
  CheatResourceButton(const CheatResourceButton&) = delete;
  CheatResourceButton& operator=(const CheatResourceButton&) = delete;

  bool IsEarn() const { return resourceCount > 0; }
  // The amount a tap grants or takes, as a positive number.
  int Amount() const { return IsEarn() ? resourceCount : -resourceCount; }

  // Each click runs `action`.
  void Init(std::function<void()> action);

  const ResourceType type;
  const int resourceCount;
  ButtonScalable& button;
  engine::Text& text;

 private:
  std::string Name() const;

  engine::Subscription _click;
};
