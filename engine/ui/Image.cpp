#include "engine/ui/Image.h"

#include <algorithm>
#include <utility>

namespace engine {

Image::Image(std::string name, Sprite sprite) : Node(std::move(name)), sprite(std::move(sprite)) {
  raycastTarget = true;
}

void Image::DrawSelf(DrawList& list, const Placement& at) const {
  if (!enabled) return;
  const float fill = std::clamp(fillAmount, 0.f, 1.f);
  Rect rect = at.world;
  if (ShownSprite().IsEmpty()) {
    rect.w *= fill;
    if (rect.w <= 0) return;  // an empty bar: a rounded rectangle of no width would still show its ends
    list.commands.push_back(DrawRect{rect, Tint(color, at), cornerRadius * at.scale});
  } else {
    list.commands.push_back(DrawImage{ShownSprite(), rect, Tint(color, at), rotation, fill});
  }
}

}  // namespace engine
