/*
 * Follows one pointer from press to release and reports sideways travel as a swipe. Press stores
 * the start; Release consumes it, passes the difference to Classify and sends any result through
 * onSwipe.
 */
#include "engine/platform/SwipeDetector.h"

#include <cmath>

namespace engine {

std::string_view ToString(SwipeDirection direction) {
  return direction == SwipeDirection::Left ? "Left" : "Right";
}

std::optional<SwipeDirection> ParseSwipeDirection(std::string_view text) {
  for (const SwipeDirection direction : {SwipeDirection::Left, SwipeDirection::Right}) {
    if (text == ToString(direction)) return direction;
  }
  return std::nullopt;
}

void SwipeDetector::Press(PointerId pointer, Vec2 point) {
  // Another finger landing mid-drag ends the gesture; the same pointer pressing again (its
  // release was lost) starts a new one.
  if (_start && _start->pointer != pointer) {
    Cancel();
    return;
  }
  _start = Start{pointer, point};
}

void SwipeDetector::Release(PointerId pointer, Vec2 point) {
  if (!_start || _start->pointer != pointer) return;
  const Vec2 travel = point - _start->point;
  // Cleared before onSwipe runs, so a handler that calls Press does not have its new start wiped
  // afterwards.
  _start.reset();
  if (const auto direction = Classify(travel)) onSwipe.Invoke(*direction);
}

std::optional<SwipeDirection> SwipeDetector::Classify(Vec2 travel) const {
  // With the default 150, travel (160, -90) is a Left swipe, (149, 0) is too short, and the exact
  // diagonal (200, 200) is none.
  if (std::abs(travel.x) < _minDistance || std::abs(travel.y) >= std::abs(travel.x)) return std::nullopt;
  return travel.x > 0 ? SwipeDirection::Left : SwipeDirection::Right;
}

Vec2 SwipeDetector::Travel(SwipeDirection direction, float distance) {
  return {direction == SwipeDirection::Left ? distance : -distance, 0};
}

}  // namespace engine
