#pragma once
// The retained UI tree: named nodes laid out on the virtual canvas, drawn into a DrawList.
//
//   auto& panel = canvas.AddChild<Image>("panel");
//   panel.anchorMin = {0, 1}; panel.anchorMax = {1, 1};    // along the bottom edge
//   panel.pivot = {0.5f, 1}; panel.sizeDelta = {0, 300};   // full width, 300 px tall
//   auto& button = panel.AddChild<Button>("backButton");
//
// Layout works as in the usual rect-transform model, with y growing downwards: the anchors
// (0..1 of the parent's rect; {0, 0} is its top-left corner) give an anchor rect, the node's
// pivot sits at the anchor rect's pivot point plus `anchoredPosition`, and the node is the anchor
// rect's size plus `sizeDelta`. `scale` scales the node and its children about the pivot;
// `alpha` multiplies down the tree; `rotation` turns the node's own picture only (layout,
// children and hit testing ignore it).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/time/Vec2.h"

namespace engine {

class Node {
 public:
  explicit Node(std::string name);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node();

  std::string name;
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  bool active = true;
  float scale = 1;
  float alpha = 1;
  float rotation = 0;          // degrees clockwise
  bool raycastTarget = false;  // blocks taps on whatever lies beneath it

  // Constructs a T(name, args...) as the last child and returns it.
  template <class T = Node, class... Args>
  T& AddChild(std::string childName, Args&&... args) {
    auto child = std::make_unique<T>(std::move(childName), std::forward<Args>(args)...);
    T& added = *child;
    Adopt(std::move(child));
    return added;
  }
  // Moves this node (with its subtree) to the end of `newParent`'s children. Throws
  // std::invalid_argument for a root, or when `newParent` is this node or lies below it.
  void SetParent(Node& newParent);
  // Destroys this node and its subtree (not allowed on a root: throws std::logic_error).
  void Destroy();
  void DestroyChildren();

  Node* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Node& Child(std::size_t index) const { return *children_.at(index); }
  std::size_t SiblingIndex() const;
  // Siblings draw in order: the last is on top and gets taps first.
  void SetAsFirstSibling();
  void SetAsLastSibling();
  // Puts the children in this order, bottom first. Every child must be named exactly once
  // (std::invalid_argument otherwise, leaving the order as it was), so a view that states its
  // order cannot gain a child that nobody placed:
  //   content.SetChildOrder({&background, &list, &header, &popup});
  void SetChildOrder(const std::vector<const Node*>& bottomToTop);

  // "a/b/c" walks children by name; "a//c" finds c at any depth below a ("//c" below this node).
  // The first match in tree order wins; nullptr when nothing matches.
  Node* Find(std::string_view path);
  template <class T>
  T* Find(std::string_view path) {
    return dynamic_cast<T*>(Find(path));
  }
  // Names from the top of the tree down to this node, joined by '/'; the top node itself (the
  // canvas) is not part of it, so `canvas.Find(node.Path())` finds the node again.
  std::string Path() const;

  // Stretches the node over its parent, inset by `offsetMin` (top-left) and `offsetMax`
  // (bottom-right, usually negative or zero).
  void Stretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});
  // Anchors the node at one point of the parent (`anchor` and pivot both) with a fixed size.
  void Place(Vec2 anchor, Vec2 position, Vec2 size);

  bool ActiveInHierarchy() const;
  Vec2 Size() const;         // the laid-out size, before any scale
  Rect WorldRect() const;    // on the canvas, scales included
  float WorldScale() const;  // product of the scales down to this node
  float WorldAlpha() const;  // product of the alphas down to this node

  // Appends this node's commands, then its children's in order; nothing for an inactive or
  // fully transparent node. Each node is laid out once, from its parent's placement.
  void Draw(DrawList& list) const;

  // What the automation driver reports as `type`.
  virtual const char* TypeName() const { return "Node"; }
  virtual bool IsInteractable() const { return false; }
  virtual bool BlocksRaycasts() const { return raycastTarget; }
  // Children outside this node's rect are neither drawn nor tapped (scroll view viewports).
  virtual bool ClipsChildren() const { return false; }

  // Lets holders of a raw pointer (the pointer dispatcher) notice that the node has gone.
  std::weak_ptr<const void> LifeToken() const { return lifeToken_; }

 protected:
  // Where a node draws this frame: WorldRect(), WorldScale() and WorldAlpha(), worked out once.
  struct Placement {
    Rect world;
    float scale = 1;
    float alpha = 1;
  };
  virtual void DrawSelf(DrawList&, const Placement&) const {}
  // `color` as drawn at `at`: its alpha times the alphas down the tree.
  static Color Tint(Color color, const Placement& at) { return color.WithAlpha(color.a * at.alpha); }

 private:
  struct Frame {
    Rect world;
    Vec2 size;  // before any scale, in the parent's units
    float scale = 1;
  };
  Frame ComputeFrame() const;
  // This node's frame inside its parent's.
  Frame Layout(const Frame& parent) const;
  void DrawTree(DrawList& list, const Frame& parent, float parentAlpha) const;
  void Adopt(std::unique_ptr<Node> child);
  std::unique_ptr<Node> Release();
  void MoveSibling(std::size_t index);

  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::shared_ptr<const int> lifeToken_ = std::make_shared<const int>(0);
};

}  // namespace engine
