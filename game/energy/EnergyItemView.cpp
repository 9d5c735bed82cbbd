/*
 * Builds one pack card and fills it with numbers. The constructor lays out the icon on the left,
 * two lines of text beside it and the buy button on the right, all from the constants below, so
 * that the text gets whatever width the other two leave. Init then writes the amounts and connects
 * the button; until it is called the card shows neither amount nor price.
 */
#include "game/energy/EnergyItemView.h"

#include <utility>

#include "game/screens/Style.h"

namespace {

constexpr float kIconSize = 120;
constexpr float kIconLeft = 30;
// The icon spans 30 to 150, so the text starts 20 units after it; a larger icon needs a larger
// value here.
constexpr float kTextLeft = 170;  // right of the icon
constexpr engine::Vec2 kButtonSize{280, 116};
constexpr float kButtonRight = 27;
constexpr float kCrystalSize = 76;
constexpr float kCrystalLeft = 34;
constexpr float kRewardFont = 60;

engine::Image& AddIcon(engine::Node& card) {
  auto& icon = card.AddChild<engine::Image>("icon", engine::Sprite{"Art/Icons/Energy.svg"});
  icon.Place({0, 0.5f}, {kIconLeft, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;  // the buy button takes the taps
  return icon;
}

engine::Text& AddTextBesideIcon(engine::Node& card, std::string name, float fontSize, engine::Color color,
                                float top, float height) {
  auto& text = style::AddLabel(card, std::move(name), fontSize, color);
  text.anchorMin = {0, 0};
  text.anchorMax = {1, 0};
  text.pivot = {0, 0};
  text.anchoredPosition = {kTextLeft, top};
  // The anchors span the card's width, so the negative size takes off what lies on either side:
  // 820 - (170 + 27 + 280) leaves 343 units for the text.
  text.sizeDelta = {-(kTextLeft + kButtonRight + kButtonSize.x), height};
  text.align = engine::TextAlign::Left;
  return text;
}

ButtonScalable& AddBuyButton(engine::Node& card, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = style::AddButton(card, "button", bus, loop);
  button.Place({1, 0.5f}, {-kButtonRight, 0}, kButtonSize);
  auto& crystal = button.AddChild<engine::Image>("crystalIcon", engine::Sprite{"Art/Icons/Crystals.svg"});
  crystal.Place({0, 0.5f}, {kCrystalLeft, 0}, {kCrystalSize, kCrystalSize});
  // Lets a tap on the crystal reach the button beneath it.
  crystal.raycastTarget = false;
  return button;
}

engine::Text& AddCost(ButtonScalable& button) {
  auto& cost = style::AddLabel(button, "costCountText", style::ButtonFont);
  // The label starts where the crystal ends, at 34 + 76 = 110, and fills the remaining 170 units
  // of the button.
  cost.Stretch({kCrystalLeft + kCrystalSize, 0}, {});
  cost.bold = true;
  return cost;
}

}  // namespace

// Members are initialized in declaration order, which this list relies on: the card exists before
// its children, and the button before its price label.
EnergyItemView::EnergyItemView(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : card(style::AddPanel(parent, std::move(name), style::Lilac)),
      icon(AddIcon(card)),
      rewardCountText(AddTextBesideIcon(card, "rewardCountText", kRewardFont, style::Gold, 18, 80)),
      caption(AddTextBesideIcon(card, "caption", style::BodyFont, style::Mist, 96, 56)),
      button(AddBuyButton(card, bus, loop)),
      costCountText(AddCost(button)),
      _caption(caption) {
  card.SetChildOrder({&icon, &rewardCountText, &caption, &button});
  card.cornerRadius = style::ButtonRadius;
  card.sizeDelta = Size;
  rewardCountText.bold = true;
  _caption.SetLocalizationKey(CaptionKey);
}

void EnergyItemView::Init(int rewardCount, int costCount, std::function<void()> callback) {
  rewardCountText.text = "X" + std::to_string(rewardCount);
  costCountText.text = std::to_string(costCount);
  // The subscription is stored in the view, and a later Init assigns the new one over it.
  _click = button.onClick.Add(std::move(callback));
}
