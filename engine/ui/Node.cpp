/*
 * Keeps a tree in which parents own their children and children point back to their parent; child
 * order is both drawing and search order. Moving a node is Release from the old parent, then Adopt
 * by the new one. Positions are not stored: queries such as WorldRect climb to the root and lay
 * out each level again, while drawing hands each computed frame on to the children. Path lookups
 * parse the text into steps and match them with backtracking.
 */
#include "engine/ui/Node.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// One step of a path: a child's name, or with anyDepth a descendant's.
struct PathStep {
  // Points into the caller's path, so steps must not outlive it.
  std::string_view name;
  bool anyDepth = false;
};

// "a//c" gives a, then c at any depth. A leading slash acts like "//", a trailing one is ignored,
// and an empty path gives no steps, so Find returns the node itself.
std::vector<PathStep> ParsePath(std::string_view path) {
  std::vector<PathStep> steps;
  bool anyDepth = false;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const auto name = path.substr(0, slash);
    if (name.empty()) {
      anyDepth = true;  // an empty segment: the "//" before the next name
    } else {
      steps.push_back({name, anyDepth});
      anyDepth = false;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return steps;
}

Node* Match(Node& from, const std::vector<PathStep>& steps, std::size_t at);

// Tries step `at` on the children of `node` and, for a "//" step, on all its descendants.
Node* MatchBelow(Node& node, const std::vector<PathStep>& steps, std::size_t at) {
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    Node& child = node.Child(i);
    if (child.name == steps[at].name) {
      // A match whose remaining steps fail does not end the search; later siblings are still
      // tried.
      if (Node* found = Match(child, steps, at + 1)) return found;
    }
    if (steps[at].anyDepth) {
      if (Node* found = MatchBelow(child, steps, at)) return found;
    }
  }
  return nullptr;
}

Node* Match(Node& from, const std::vector<PathStep>& steps, std::size_t at) {
  return at == steps.size() ? &from : MatchBelow(from, steps, at);
}

}  // namespace

Node::Node(std::string name) : name(std::move(name)) {}

Node::~Node() = default;

void Node::Adopt(std::unique_ptr<Node> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

// Needs a parent. The caller gets the only owner, so dropping the result destroys the node.
std::unique_ptr<Node> Node::Release() {
  auto& siblings = parent_->children_;
  const auto it = siblings.begin() + static_cast<std::ptrdiff_t>(SiblingIndex());
  auto self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

void Node::SetParent(Node& newParent) {
  // Climbing from newParent finds a cycle before it is made. Both checks run before Release, so a
  // throw leaves the tree unchanged.
  for (const Node* node = &newParent; node; node = node->parent_) {
    if (node == this) throw std::invalid_argument("a node cannot move under itself: " + name);
  }
  if (!parent_) throw std::invalid_argument("the root of a tree has no parent to leave: " + name);
  newParent.Adopt(Release());
}

void Node::Destroy() {
  if (!parent_) throw std::logic_error("the root of a tree is destroyed by its owner: " + name);
  Release();  // the returned owner ends here, and the node with it
}

void Node::DestroyChildren() { children_.clear(); }

std::size_t Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  const auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& sibling) { return sibling.get() == this; });
  return static_cast<std::size_t>(it - siblings.begin());
}

// index must be below the number of siblings. Those in between shift by one: in A B C D, moving B
// to 3 gives A C D B, and moving D to 0 gives D A B C.
void Node::MoveSibling(std::size_t index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const auto from = siblings.begin() + static_cast<std::ptrdiff_t>(SiblingIndex());
  const auto to = siblings.begin() + static_cast<std::ptrdiff_t>(index);
  if (from < to) {
    std::rotate(from, from + 1, to + 1);
  } else {
    std::rotate(to, from, from + 1);
  }
}

void Node::SetAsFirstSibling() { MoveSibling(0); }

void Node::SetAsLastSibling() {
  if (parent_) MoveSibling(parent_->children_.size() - 1);
}

void Node::SetChildOrder(const std::vector<const Node*>& bottomToTop) {
  const auto placedOnce = [&bottomToTop](const std::unique_ptr<Node>& child) {
    return std::ranges::count(bottomToTop, child.get()) == 1;
  };
  // Equal sizes plus each child counted once leave no room for a foreign or repeated node: for
  // children a and b, the order a, a fails.
  if (bottomToTop.size() != children_.size() || !std::ranges::all_of(children_, placedOnce)) {
    throw std::invalid_argument("the order of " + name + "'s children must name each of its " +
                                std::to_string(children_.size()) + " children once");
  }
  std::ranges::sort(children_, {}, [&bottomToTop](const std::unique_ptr<Node>& child) {
    return std::ranges::find(bottomToTop, child.get()) - bottomToTop.begin();
  });
}

Node* Node::Find(std::string_view path) { return Match(*this, ParsePath(path), 0); }

std::string Node::Path() const {
  if (!parent_) return {};
  const std::string above = parent_->Path();
  return above.empty() ? name : above + "/" + name;
}

void Node::Stretch(Vec2 offsetMin, Vec2 offsetMax) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = offsetMax - offsetMin;
  // Uses the pivot as it is now, so set that first. Offsets (10, 20) and (-10, -20) with a centred
  // pivot give sizeDelta (-20, -40) and position (0, 0).
  anchoredPosition = {offsetMin.x + sizeDelta.x * pivot.x, offsetMin.y + sizeDelta.y * pivot.y};
}

void Node::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  // Equal anchors make an empty anchor rect, so sizeDelta is the whole size.
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

bool Node::ActiveInHierarchy() const {
  for (const Node* node = this; node; node = node->parent_) {
    if (!node->active) return false;
  }
  return true;
}

// A root is laid out in an empty frame, so its size is just its sizeDelta.
Node::Frame Node::ComputeFrame() const { return Layout(parent_ ? parent_->ComputeFrame() : Frame{}); }

Node::Frame Node::Layout(const Frame& parent) const {
  // The anchor rect, in the parent's unscaled units from its top-left corner.
  const Vec2 anchorStart{parent.size.x * anchorMin.x, parent.size.y * anchorMin.y};
  const Vec2 anchorSize{parent.size.x * (anchorMax.x - anchorMin.x),
                        parent.size.y * (anchorMax.y - anchorMin.y)};
  const Vec2 size = anchorSize + sizeDelta;
  const Vec2 pivotAt{anchorStart.x + anchorSize.x * pivot.x + anchoredPosition.x,
                     anchorStart.y + anchorSize.y * pivot.y + anchoredPosition.y};
  const float worldScale = parent.scale * scale;
  // Scaling keeps the pivot in place: a 100 by 100 node with scale 2, centred in an unscaled 1080
  // by 1920 parent at the origin, covers 200 by 200 from (440, 860).
  const Rect world{parent.world.x + pivotAt.x * parent.scale - size.x * pivot.x * worldScale,
                   parent.world.y + pivotAt.y * parent.scale - size.y * pivot.y * worldScale,
                   size.x * worldScale, size.y * worldScale};
  return {world, size, worldScale};
}

Vec2 Node::Size() const { return ComputeFrame().size; }

Rect Node::WorldRect() const { return ComputeFrame().world; }

float Node::WorldScale() const { return ComputeFrame().scale; }

float Node::WorldAlpha() const {
  float product = 1;
  for (const Node* node = this; node; node = node->parent_) product *= node->alpha;
  return product;
}

void Node::Draw(DrawList& list) const {
  if (parent_) {
    // Starting from the parent's frame and alpha, a subtree drawn alone lands where the whole tree
    // would put it.
    DrawTree(list, parent_->ComputeFrame(), parent_->WorldAlpha());
  } else {
    DrawTree(list, Frame{}, 1);
  }
}

void Node::DrawTree(DrawList& list, const Frame& parent, float parentAlpha) const {
  if (!active || alpha <= 0) return;
  const Frame frame = Layout(parent);
  const float worldAlpha = parentAlpha * alpha;
  DrawSelf(list, {frame.world, frame.scale, worldAlpha});
  // Read once, so that push and pop stay paired. The node's own picture is drawn before the push
  // and is not cut by it.
  const bool clip = ClipsChildren();
  // Emplaced in place: g++ 12 warns falsely on moving these small variant temporaries.
  if (clip) list.commands.emplace_back(std::in_place_type<PushClip>, frame.world);
  for (const auto& child : children_) child->DrawTree(list, frame, worldAlpha);
  if (clip) list.commands.emplace_back(std::in_place_type<PopClip>);
}

}  // namespace engine
