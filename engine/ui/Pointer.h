#pragma once
// One finger (or the mouse) on a UI tree: presses and releases at canvas points, turned into a
// button's signals as a UI toolkit does:
//
//   Down over a button     -> onPointerDown
//   Up over the same one   -> onPointerUp, then onClick
//   Up anywhere else       -> onPointerUp, then onPointerExit (no click)
//
// Only an interactable button that the tap reaches (see HitTest.h) is pressed, and the click
// needs it to be reachable and interactable still when the finger lifts.

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Node.h"

namespace engine {

class Pointer {
 public:
  explicit Pointer(Node& root) : root_(root) {}

  // A new press first lets go of one still held, without a click.
  void Down(Vec2 point);
  void Up(Vec2 point);
  // Lets go of the held button without a click (focus lost, touch cancelled).
  void Cancel();

  Button* Pressed() const;

 private:
  // The held button, no longer held; nullptr when none is held or it has been destroyed.
  Button* Release();

  Node& root_;
  Button* pressed_ = nullptr;
  std::weak_ptr<const void> pressedAlive_;
};

}  // namespace engine
