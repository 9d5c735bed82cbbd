#pragma once
// Something to tap. The button's own rect takes the taps; its look comes from children (an
// Image, a Text label), which may be left out. The Pointer calls the signals:
// down -> onPointerDown; up over the same button -> onPointerUp, onClick;
// up anywhere else -> onPointerUp, onPointerExit.

#include <string>
#include <utility>

#include "engine/ui/Node.h"
#include "engine/ui/Signal.h"

namespace engine {

class Button : public Node {
 public:
  explicit Button(std::string name) : Node(std::move(name)) { raycastTarget = true; }

  Signal<> onClick;
  Signal<> onPointerDown;
  Signal<> onPointerUp;
  Signal<> onPointerExit;
  bool interactable = true;  // a button that is not still covers what lies beneath it

  const char* TypeName() const override { return "Button"; }
  bool IsInteractable() const override { return interactable; }
};

}  // namespace engine
