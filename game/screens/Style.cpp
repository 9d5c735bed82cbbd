/*
 * Creates the shared interface pieces as children of a given node, sets their look and returns a
 * reference for the caller to place and fill. The nodes start with common defaults, which callers
 * may override afterwards, as left-aligned captions do with a label's stretch and alignment.
 */
#include "game/screens/Style.h"

#include <utility>

namespace style {

engine::Image& AddPanel(engine::Node& parent, std::string name, engine::Color color) {
  auto& panel = parent.AddChild<engine::Image>(std::move(name));
  panel.color = color;
  panel.cornerRadius = PanelRadius;
  // Set explicitly so that a tap on the panel's empty area stops here and does not reach what lies
  // beneath.
  panel.raycastTarget = true;
  return panel;
}

engine::Image& AddDimmedBackground(engine::Node& content) {
  auto& background = content.AddChild<engine::Image>("background");
  background.Stretch();
  background.color = Dim;
  background.raycastTarget = true;
  return background;
}

engine::Text& AddLabel(engine::Node& parent, std::string name, float fontSize, engine::Color color) {
  auto& label = parent.AddChild<engine::Text>(std::move(name));
  label.Stretch();
  label.fontSize = fontSize;
  label.color = color;
  label.align = engine::TextAlign::Center;
  return label;
}

ButtonScalable& AddButton(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop,
                          engine::Color color) {
  auto& button = parent.AddChild<ButtonScalable>(std::move(name), bus, loop);
  // Created first, before the caller's label or icon, so it is the button's first child and they
  // come after it.
  auto& background = button.AddChild<engine::Image>("background");
  background.Stretch();
  background.color = color;
  background.cornerRadius = ButtonRadius;
  background.raycastTarget = false;  // the button itself takes the taps
  return button;
}

ButtonScalable& AddRoundBackButton(engine::Node& parent, std::string name, float side, engine::Bus& bus,
                                   engine::FrameLoop& loop) {
  auto& back = parent.AddChild<ButtonScalable>(std::move(name), bus, loop);
  back.sizeDelta = {side, side};
  // With the pivot in the middle, the position the caller sets is that of the disc's centre, and a
  // press scales it about that point. The anchors are left to the caller.
  back.pivot = {0.5f, 0.5f};
  auto& icon = back.AddChild<engine::Image>("icon", engine::Sprite{"Art/Icons/Back.svg"});
  icon.Stretch();
  icon.raycastTarget = false;  // the button takes the taps
  return back;
}

}  // namespace style
