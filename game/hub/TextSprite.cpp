#include "game/hub/TextSprite.h"

#include <utility>

#include "game/screens/Style.h"

namespace {

constexpr float kGap = 8;  // between the picture and the text

}  // namespace

TextSprite::TextSprite(std::string name, float iconSize)
    : Node(std::move(name)),
      image(AddChild<engine::Image>("image")),
      text(style::AddLabel(*this, "text", style::BodyFont)) {
  SetChildOrder({&image, &text});
  image.Place({0, 0.5f}, {0, 0}, {iconSize, iconSize});
  image.raycastTarget = false;  // the counter's button takes the taps
  text.Stretch({iconSize + kGap, 0}, {});
  text.align = engine::TextAlign::Left;
  text.bold = true;
}
