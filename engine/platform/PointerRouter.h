#pragma once
// Where a window's pointers go: the first one down works the buttons (the UI's Pointer is one
// finger), and every one is seen by the swipe detector, which drops a gesture when a second
// finger lands.
//
//   PointerRouter router(canvas, swipes);
//   router.Press(kMousePointer, point);
//   router.Release(kMousePointer, point);   // a button there gets down, up and click
//   router.Cancel();                        // focus lost: the held button lets go without a click

#include <optional>

#include "engine/platform/PointerId.h"
#include "engine/platform/SwipeDetector.h"
#include "engine/ui/Node.h"
#include "engine/ui/Pointer.h"

namespace engine {

class PointerRouter {
 public:
  PointerRouter(Node& root, SwipeDetector& swipes) : _pointer(root), _swipes(swipes) {}

  void Press(PointerId pointer, Vec2 point);
  void Release(PointerId pointer, Vec2 point);
  void Cancel();

 private:
  Pointer _pointer;
  SwipeDetector& _swipes;
  std::optional<PointerId> _held;  // the pointer working the buttons
};

}  // namespace engine
