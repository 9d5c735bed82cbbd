#pragma once
// Turns a press, drag and release into a horizontal swipe. A swipe is named after the side the
// content it brings in comes from, as content follows the finger: dragging to the right pulls in
// what lies on the left, so it is a "Left" swipe; dragging to the left is a "Right" swipe.
//
//   bag += swipes.onSwipe.Add([this](engine::SwipeDirection d) { OnSwipe(d); });
//   swipes.Press(finger, from);
//   swipes.Release(finger, to);   // onSwipe, when the drag was long and mostly sideways
//
// A drag shorter than the minimum distance, or more vertical than horizontal, is no swipe. The
// gesture belongs to the first pointer down; a second one landing meanwhile drops it (two fingers
// pinch, they do not swipe).

#include <optional>
#include <string_view>

#include "engine/platform/PointerId.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Signal.h"

namespace engine {

enum class SwipeDirection { Left, Right };

// "Left" or "Right".
std::string_view ToString(SwipeDirection direction);
std::optional<SwipeDirection> ParseSwipeDirection(std::string_view text);

class SwipeDetector {
 public:
  // Canvas pixels: about a seventh of a portrait canvas's width.
  static constexpr float DefaultMinDistance = 150;

  explicit SwipeDetector(float minDistance = DefaultMinDistance) : _minDistance(minDistance) {}

  void Press(PointerId pointer, Vec2 point);
  void Release(PointerId pointer, Vec2 point);
  // Drops the gesture in progress (focus lost, touch cancelled).
  void Cancel() { _start.reset(); }

  // The swipe a finger moving by `travel` makes, if any.
  std::optional<SwipeDirection> Classify(Vec2 travel) const;
  // How far a finger travels for a swipe of `direction` that is `distance` long.
  static Vec2 Travel(SwipeDirection direction, float distance);

  Signal<SwipeDirection> onSwipe;

 private:
  struct Start {
    PointerId pointer;
    Vec2 point;
  };

  float _minDistance;
  std::optional<Start> _start;
};

}  // namespace engine
