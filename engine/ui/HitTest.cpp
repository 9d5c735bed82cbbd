#include "engine/ui/HitTest.h"

namespace engine {

Node* HitTest(Node& root, Vec2 point) {
  if (!root.active || root.alpha <= 0) return nullptr;
  const bool inside = root.WorldRect().Contains(point.x, point.y);
  if (root.ClipsChildren() && !inside) return nullptr;
  for (std::size_t i = root.ChildCount(); i-- > 0;) {
    if (Node* hit = HitTest(root.Child(i), point)) return hit;
  }
  return inside && root.BlocksRaycasts() ? &root : nullptr;
}

Button* ButtonAt(Node& root, Vec2 point) {
  // A tap on a button's picture or label belongs to the button; stop at the root.
  for (Node* node = HitTest(root, point); node; node = node == &root ? nullptr : node->Parent()) {
    if (auto* button = dynamic_cast<Button*>(node)) return button->interactable ? button : nullptr;
  }
  return nullptr;
}

}  // namespace engine
