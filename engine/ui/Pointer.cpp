/*
 * The held button and its life token are set together on a press and cleared together by Release
 * before any release listener runs, so a listener that presses again or destroys the button finds
 * nothing half released.
 */
#include "engine/ui/Pointer.h"

#include "engine/ui/HitTest.h"

namespace engine {

void Pointer::Down(Vec2 point) {
  Cancel();
  Button* button = ButtonAt(root_, point);
  if (!button) return;
  pressed_ = button;
  pressedAlive_ = button->LifeToken();
  button->onPointerDown.Invoke();
}

void Pointer::Up(Vec2 point) {
  Button* button = Release();
  if (!button) return;
  const auto alive = button->LifeToken();
  button->onPointerUp.Invoke();
  if (alive.expired()) return;  // a listener destroyed it
  // Tested after onPointerUp, so a listener that disables or covers the button turns the click
  // into an exit.
  if (ButtonAt(root_, point) == button) {
    button->onClick.Invoke();
  } else {
    button->onPointerExit.Invoke();
  }
}

void Pointer::Cancel() {
  Button* button = Release();
  if (!button) return;
  const auto alive = button->LifeToken();
  button->onPointerUp.Invoke();
  if (!alive.expired()) button->onPointerExit.Invoke();
}

Button* Pointer::Pressed() const { return pressedAlive_.expired() ? nullptr : pressed_; }

Button* Pointer::Release() {
  Button* button = Pressed();
  pressed_ = nullptr;
  pressedAlive_.reset();
  return button;
}

}  // namespace engine
