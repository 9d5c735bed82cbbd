#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <utility>

namespace engine {

ScrollView::ScrollView(std::string name) : Node(std::move(name)), content_(&AddChild("Content")) {
  raycastTarget = true;  // the whole viewport is what the player drags
  content_->Place({0, 0}, {0, 0}, {0, 0});
}

void ScrollView::SetContentSize(Vec2 size) {
  content_->sizeDelta = size;
  MoveContent();
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  position = {std::clamp(position.x, 0.f, 1.f), std::clamp(position.y, 0.f, 1.f)};
  const bool changed = !(position == position_);
  position_ = position;
  MoveContent();
  if (changed) onValueChanged.Invoke(position_);
}

void ScrollView::ScrollBy(Vec2 delta) {
  const Vec2 range = ScrollRange();
  Vec2 position = position_;
  // Dragging the content left shows more of its right side; dragging it down, more of its top.
  if (horizontal && range.x > 0) position.x -= delta.x / range.x;
  if (vertical && range.y > 0) position.y += delta.y / range.y;
  SetNormalizedPosition(position);
}

Vec2 ScrollView::ScrollRange() const {
  const Vec2 view = Size();
  const Vec2 content = content_->Size();
  return {std::max(0.f, content.x - view.x), std::max(0.f, content.y - view.y)};
}

void ScrollView::MoveContent() {
  const Vec2 range = ScrollRange();
  content_->anchoredPosition = {-position_.x * range.x, -(1 - position_.y) * range.y};
}

}  // namespace engine
