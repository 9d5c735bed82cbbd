#pragma once
// A viewport onto a larger "Content" child (created with the view): what lies outside the view's
// rect is neither drawn nor tapped. Rows go into Content(); SetContentSize says how big it is.
// The normalised position runs 0..1 on each axis: x from the left edge (0) to the right (1),
// y from the bottom (0) to the top (1), so a list opens at the top with y = 1.

#include <string>

#include "engine/ui/Node.h"
#include "engine/ui/Signal.h"

namespace engine {

class ScrollView : public Node {
 public:
  explicit ScrollView(std::string name);

  // The player may drag along these axes; code can always set the position.
  bool vertical = true;
  bool horizontal = true;

  Node& Content() const { return *content_; }
  void SetContentSize(Vec2 size);

  Vec2 NormalizedPosition() const { return position_; }
  // Clamped to 0..1; content no bigger than the view does not move.
  void SetNormalizedPosition(Vec2 position);
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, position_.y}); }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({position_.x, y}); }
  // A drag of the content by `delta` canvas pixels along the axes that allow it.
  void ScrollBy(Vec2 delta);

  Signal<Vec2> onValueChanged;

  const char* TypeName() const override { return "ScrollView"; }
  bool ClipsChildren() const override { return true; }

 private:
  Vec2 ScrollRange() const;  // how far the content can move, per axis
  void MoveContent();

  Node* content_;
  Vec2 position_{0, 1};
};

}  // namespace engine
