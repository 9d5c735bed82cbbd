/*
 * Resolves paths under a root node and judges whether a press at a node's centre would land on it.
 * Checking and pressing are separate steps that share the same centre point, so the press goes
 * where the hit test looked, provided nothing moved in between.
 */
#include "engine/automation/Finger.h"

#include "engine/ui/HitTest.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

bool IsWithin(const Node* node, const Node& ancestor) {
  for (; node; node = node->Parent()) {
    if (node == &ancestor) return true;
  }
  return false;
}

}  // namespace

Vec2 Finger::Centre(const Node& node) {
  const Rect rect = node.WorldRect();
  return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}

Node* Finger::Lookup(std::string_view path) {
  Node* node = root_.Find(path);
  return node == &root_ ? nullptr : node;
}

std::string Finger::Unreachable(const Node& node) {
  if (!node.ActiveInHierarchy()) return "hidden: " + node.Path();
  if (!node.IsInteractable()) return "not interactable: " + node.Path();
  // An active, interactable node can still lie under another or off screen, so the hit test has
  // the last word.
  const Node* hit = HitTest(root_, Centre(node));
  if (!hit) return "not reachable: " + node.Path() + " (nothing takes a tap at its centre)";
  // A hit on a descendant, such as a label inside a button, counts as reaching the node.
  if (!IsWithin(hit, node)) return "covered: " + node.Path() + " by " + hit->Path();
  return {};
}

std::string Finger::Reach(std::string_view path) {
  const Node* node = Lookup(path);
  return node ? Unreachable(*node) : "not found: " + std::string(path);
}

void Finger::Tap(const Node& node) {
  const Vec2 centre = Centre(node);
  pointer_.Down(centre);
  pointer_.Up(centre);
}

bool Finger::ScrollTo(const Node& node) {
  bool scrolled = false;
  for (Node* above = node.Parent(); above; above = above->Parent()) {
    if (auto* view = dynamic_cast<ScrollView*>(above)) {
      // Both centres are measured anew for each view, innermost first, because scrolling an inner
      // view moves the node that the outer one must bring in.
      view->ScrollBy(Centre(*view) - Centre(node));
      scrolled = true;
    }
  }
  return scrolled;
}

}  // namespace engine
