/*
 * Builds the parts an offer view is made of and returns each as a reference to a node in the tree,
 * keeping no state of its own. A view hangs the background and panel on its root, then places the
 * ribbon and rows by their distance from the panel's top edge. Fit comes later, when the root has
 * its real size, and Close ends the view with two bus messages.
 */
#include "game/offers/view/OfferPanel.h"

#include <algorithm>
#include <utility>

#include "game/offers/OfferMessages.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"

namespace offerpanel {

namespace {

constexpr engine::Vec2 kRibbonSize{780, 214};
constexpr float kRibbonTop = -92;    // over the panel's top edge
constexpr float kTitleBottom = 62;   // clear of the ribbon's tails
constexpr float kTitleInset = 70;    // within the band, off its folded ends
constexpr float kTitleFont = 52;
constexpr float kCountdownHeight = 70;
constexpr float kCountdownFont = 46;
constexpr float kMargin = 40;
constexpr float kBurstRadius = 200;
constexpr float kBurstDuration = 0.5f;
constexpr float kFlightDuration = 0.8f;
constexpr float kTargetTop = 96;  // the top of the screen, by the counters

}  // namespace

engine::Image& AddBackground(engine::Node& root) {
  auto& background = root.AddChild<engine::Image>("background");
  background.Stretch();
  background.color = style::Dim;
  return background;
}

engine::Node& AddAnimationContainer(engine::Node& root) {
  auto& container = root.AddChild("animationContainer");
  container.Stretch();
  return container;
}

engine::Node& AddAnimationTarget(engine::Node& root) {
  auto& target = root.AddChild("animationTarget");
  target.Place({0.5f, 0}, {0, kTargetTop}, {0, 0});
  return target;
}

engine::Image& AddPanel(engine::Node& root, engine::Vec2 size) {
  auto& panel = style::AddPanel(root, "panel");
  panel.Place({0.5f, 0.5f}, {0, 0}, size);
  return panel;
}

// The title is a child of the ribbon, so a view that orders the panel's children uses
// title.Parent(). The 780 by 214 ribbon leaves the words 640 by 152.
engine::Text& AddTitle(engine::Node& panel) {
  auto& ribbon = panel.AddChild<engine::Image>("ribbon", engine::Sprite{"Art/Offers/Ribbon.svg"});
  PlaceRow(ribbon, kRibbonTop, kRibbonSize);
  ribbon.raycastTarget = false;
  auto& title = style::AddLabel(ribbon, "title", kTitleFont);
  title.Stretch({kTitleInset, 0}, {-kTitleInset, -kTitleBottom});
  title.bold = true;
  return title;
}

void PlaceRow(engine::Node& node, float top, engine::Vec2 size) {
  node.anchorMin = node.anchorMax = {0.5f, 0};
  // With the pivot in the middle a row scales about its own centre: one 150 high with its top at
  // 1026 is centred at 1101.
  node.pivot = {0.5f, 0.5f};
  node.anchoredPosition = {0, top + size.y / 2};
  node.sizeDelta = size;
}

engine::Text& AddCountdownText(engine::Node& panel, float top) {
  auto& text = style::AddLabel(panel, "countdownText", kCountdownFont, style::Gold);
  // Reads the panel's sizeDelta, so the panel must be sized first: 920 wide leaves 840.
  PlaceRow(text, top, {panel.sizeDelta.x - 2 * kMargin, kCountdownHeight});
  text.bold = true;
  return text;
}

ButtonScalable& AddRowButton(engine::Node& panel, std::string name, float top, engine::Vec2 size, engine::Color color,
                             engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = style::AddButton(panel, std::move(name), bus, loop, color);
  PlaceRow(button, top, size);
  // WelcomeOfferPrefab finds this label by its name to set the words.
  style::AddLabel(button, "label", style::ButtonFont).bold = true;
  return button;
}

void Fit(engine::Node& panel, const engine::Node& screen) {
  const engine::Vec2 room = screen.Size();
  const engine::Vec2 size = panel.Size();
  // The ribbon stands out over the top edge: it needs room too.
  const float height = size.y - kRibbonTop;
  // A 920 by 1390 panel is 1482 high with its ribbon; a canvas 1080 high leaves 1000, so the scale
  // is about 0.675.
  panel.scale = std::min({1.f, (room.x - 2 * kMargin) / size.x, (room.y - 2 * kMargin) / height});
  panel.anchoredPosition = {0, -kRibbonTop * panel.scale / 2};  // the ribbon and the panel centred together
}

void SetUpBurst(ExplodeOfferRewardAnimation& animation) {
  animation.maxDistance = kBurstRadius;
  animation.explosionMoveDuration = kBurstDuration;
  animation.moveDuration = kFlightDuration;
}

void Close(engine::Bus& bus) {
  // The screen goes off before the back message, so that an offer opened in answer to that message
  // is not closed by this call.
  bus.Publish(ChangeScreenMessage{.screenId = ScreenId::Offers, .enabled = false});
  bus.Publish(OfferBackButtomMessage{});
}

}  // namespace offerpanel
