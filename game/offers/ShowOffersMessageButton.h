#pragma once
// The button that asks for the offers' screens (ShowOffersMessage) on each click.

#include "game/screens/EventButton.h"
#include "game/screens/ScreenMessages.h"

class ShowOffersMessageButton : public EventButton<ShowOffersMessage> {
 public:
  ShowOffersMessageButton(engine::Button& btn, engine::Bus& bus) : EventButton(btn, bus, {}) {}
};
