/*
 * Passes each press and release to the swipe detector, and to the UI only those of the pointer in
 * _held.
 */
#include "engine/platform/PointerRouter.h"

namespace engine {

void PointerRouter::Press(PointerId pointer, Vec2 point) {
  _swipes.Press(pointer, point);
  if (_held && *_held != pointer) return;
  _held = pointer;
  _pointer.Down(point);
}

void PointerRouter::Release(PointerId pointer, Vec2 point) {
  // A second finger's release leaves the held button down.
  if (_held == pointer) {
    _held.reset();
    _pointer.Up(point);
  }
  _swipes.Release(pointer, point);
}

void PointerRouter::Cancel() {
  _held.reset();
  _pointer.Cancel();
  _swipes.Cancel();
}

}  // namespace engine
