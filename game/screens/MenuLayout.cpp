/*
 * Builds the pieces the menu screens have in common and places nodes on their parent. The Add
 * functions create named children and return the one the caller goes on to fill, while the Place
 * functions only set anchors, pivot, position and size, so they can be applied to a node made
 * elsewhere.
 */
#include "game/screens/MenuLayout.h"

#include <string>

#include "game/screens/Style.h"

namespace menu {

namespace {

constexpr float kTitleTop = 40;
constexpr float kTitleHeight = 140;
constexpr float kBackIconSize = 88;
constexpr float kBackIconLeft = 36;

}  // namespace

engine::Image& AddPanel(engine::Node& content, engine::Vec2 size) {
  auto& background = content.AddChild<engine::Image>("background");
  background.Stretch();
  background.color = style::Dim;
  auto& panel = style::AddPanel(content, "panel");
  panel.Place({0.5f, 0.5f}, {0, 0}, size);
  return panel;
}

engine::Text& AddTitle(engine::Node& panel) {
  auto& title = style::AddLabel(panel, "title", style::TitleFont);
  title.bold = true;
  PlaceRow(title, kTitleTop, {RowWidth, kTitleHeight});
  return title;
}

engine::Text& AddBackLook(engine::Node& backButton) {
  auto& icon = backButton.AddChild<engine::Image>("icon", engine::Sprite{"Art/Icons/Back.svg"});
  icon.Place({0, 0.5f}, {kBackIconLeft, 0}, {kBackIconSize, kBackIconSize});
  icon.raycastTarget = false;  // the button takes the taps
  auto& label = style::AddLabel(backButton, "label", style::ButtonFont);
  label.bold = true;
  return label;
}

void PlaceRow(engine::Node& node, float top, engine::Vec2 size) {
  node.anchorMin = node.anchorMax = {0.5f, 0};
  node.pivot = {0.5f, 0.5f};
  // The position is that of the pivot, the node's middle, so half the height is added to `top`.
  // The title, at 40 and 140 high, gets its middle at 110 and ends at 180, which leaves 30 before
  // FirstRowTop at 210.
  node.anchoredPosition = {0, top + size.y / 2};
  node.sizeDelta = size;
}

void PlaceAt(engine::Node& node, engine::Vec2 topLeft, engine::Vec2 size) { node.Place({0, 0}, topLeft, size); }

void PlaceCentred(engine::Node& node, engine::Vec2 centre, engine::Vec2 size) {
  node.anchorMin = node.anchorMax = {0, 0};
  node.pivot = {0.5f, 0.5f};
  node.anchoredPosition = centre;
  node.sizeDelta = size;
}

}  // namespace menu
