#pragma once
// The back button of the main screen's sub-views: each click asks the main screen to show its
// main controls again.

#include "game/screens/EventButton.h"

class BackToMainScreenButton : public EventButton<BackToMainScreenMessage> {
 public:
  BackToMainScreenButton(engine::Button& btn, engine::Bus& bus) : EventButton(btn, bus, {}) {}
};
