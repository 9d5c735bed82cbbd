#pragma once
// Which node a tap at a canvas point lands on. Nodes are tried top-most first (the reverse of
// drawing order); a node takes the tap when it is active, not fully transparent, blocks raycasts
// (buttons, enabled images, scroll views) and contains the point. Scroll views cut their
// children to their rect. Whatever takes the tap covers everything beneath it.

#include "engine/ui/Button.h"
#include "engine/ui/Node.h"

namespace engine {

// The node that takes a tap at `point` (root's coordinates are the canvas), or nullptr.
Node* HitTest(Node& root, Vec2 point);

// The button a tap at `point` would press: the one taking the tap or holding the node that does,
// when it is interactable; nullptr when the tap lands on nothing, on a covering image or on a
// button that is not interactable.
Button* ButtonAt(Node& root, Vec2 point);

}  // namespace engine
