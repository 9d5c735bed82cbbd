#pragma once
// Opens or closes several screens at once: each ChangeScreensMessage goes on as one
// ChangeScreenMessage per id, in array order, all with its `enabled`.

#include "engine/bus/Bus.h"

class ScreensRelay {
 public:
  explicit ScreensRelay(engine::Bus& bus);

 private:
  engine::Subscription _changeScreens;
};
