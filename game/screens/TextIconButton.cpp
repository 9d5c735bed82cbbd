/*
 * Builds the three children once and sizes them from the button's height: the background stretches
 * with the button, but the icon keeps its computed square until Layout runs again.
 */
#include "game/screens/TextIconButton.h"

#include <utility>

namespace {

constexpr float kIconShare = 0.72f;  // of the button's height
constexpr float kInset = 18;

}  // namespace

TextIconButton::TextIconButton(std::string name, engine::Bus& bus, engine::FrameLoop& loop, engine::Color color)
    : ButtonScalable(std::move(name), bus, loop),
      background(AddChild<engine::Image>("background")),
      icon(AddChild<engine::Image>("icon")),
      text(style::AddLabel(*this, "text", style::ButtonFont)) {
  SetChildOrder({&background, &icon, &text});
  background.Stretch();
  background.color = color;
  background.cornerRadius = style::ButtonRadius;
  background.raycastTarget = false;  // the button itself takes the taps
  icon.raycastTarget = false;
  text.bold = true;
  Layout();
}

void TextIconButton::Layout() {
  // A button 110 high gets an icon of 79.2, so the text starts at 97.2 and ends 18 short of the
  // right edge.
  const float iconSize = Size().y * kIconShare;
  icon.Place({0, 0.5f}, {kInset, 0}, {iconSize, iconSize});
  text.Stretch({kInset + iconSize, 0}, {-kInset, 0});
}
