#pragma once
// Finding a node by path under a root and tapping it as a finger would: what the automation
// driver does for its clients, for anything else that plays the game through its UI (a bot).
//
//   engine::Finger finger(canvas);
//   if (finger.Reach("Main//settingsButton").empty()) finger.Tap("Main//settingsButton");

#include <string>
#include <string_view>

#include "engine/ui/Node.h"
#include "engine/ui/Pointer.h"

namespace engine {

class Finger {
 public:
  explicit Finger(Node& root) : root_(root), pointer_(root) {}

  // The node at `path`, or nullptr; the root itself is never a match (paths start below it).
  Node* Lookup(std::string_view path);
  // Why a finger cannot press `node` now ("hidden: <path>", "not interactable: <path>", "not
  // reachable: ...", "covered: <path> by <path>"); empty when it can.
  std::string Unreachable(const Node& node);
  // As Unreachable, for the node at `path` ("not found: <path>" when there is none).
  std::string Reach(std::string_view path);
  // Presses and releases at the node's centre; the caller has checked that it is reachable.
  void Tap(const Node& node);
  // Drags each scroll view holding the node so that the node's centre comes as near to the view's
  // centre as the content allows, as a finger scrolling to it would. False when none holds it.
  bool ScrollTo(const Node& node);

  Pointer& pointer() { return pointer_; }
  static Vec2 Centre(const Node& node);

 private:
  Node& root_;
  Pointer pointer_;
};

}  // namespace engine
