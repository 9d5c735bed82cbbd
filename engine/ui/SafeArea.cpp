/*
 * The anchors are the safe area's edges as fractions of the screen, so pixels and canvas units
 * need not match: 100 of 2000 becomes 0.05.
 */
#include "engine/ui/SafeArea.h"

#include <utility>

namespace engine {

SafeArea::SafeArea(std::string name) : Node(std::move(name)) { Stretch(); }

void SafeArea::Fit(Rect safeArea, Vec2 screenSize) {
  if (screenSize.x <= 0 || screenSize.y <= 0) return;
  Stretch();
  anchorMin = {safeArea.x / screenSize.x, safeArea.y / screenSize.y};
  anchorMax = {(safeArea.x + safeArea.w) / screenSize.x, (safeArea.y + safeArea.h) / screenSize.y};
}

}  // namespace engine
