#pragma once
// A safe area fitted once, when it is made, to the device's safe area on its screen (both in
// screen pixels, y downwards): screens put everything that must stay clear of the notch under it.

#include <string>
#include <utility>

#include "engine/ui/SafeArea.h"

class SafeAreaFitter : public engine::SafeArea {
 public:
  SafeAreaFitter(std::string name, engine::Rect safeArea, engine::Vec2 screenSize) : SafeArea(std::move(name)) {
    Fit(safeArea, screenSize);
  }
};
