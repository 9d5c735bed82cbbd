/*
 * Builds and fills one row of the upgrades list. The constructor creates and places the nodes with
 * no item in them; Instantiate then writes in the item's data, picks button or bought mark by
 * status and connects the click. The status is applied once, so a changed status needs a new row.
 */
#include "game/characters/UpgradesElement.h"

#include <utility>

#include "game/screens/Style.h"

namespace {

constexpr float kIconSize = 110;
constexpr float kIconLeft = 24;
constexpr float kLabelLeft = 160;
constexpr float kPriceWidth = 170;
constexpr engine::Vec2 kBuySize{220, 100};
constexpr float kBuyRight = 24;
constexpr float kCompleteSize = 96;

engine::Text& AddLabel(engine::Node& row) {
  auto& label = style::AddLabel(row, "label", style::BodyFont);
  // The right inset keeps clear the button's margin, the button and the price column: 24 + 220 +
  // 170 = 414.
  label.Stretch({kLabelLeft, 0}, {-(kBuyRight + kBuySize.x + kPriceWidth), 0});
  label.align = engine::TextAlign::Left;
  return label;
}

engine::Text& AddPrice(engine::Node& row) {
  auto& price = style::AddLabel(row, "price", style::BodyFont, style::Gold);
  price.Place({1, 0.5f}, {-(kBuyRight + kBuySize.x + 16), 0}, {kPriceWidth, kBuySize.y});
  price.align = engine::TextAlign::Right;
  price.bold = true;
  return price;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order listed here.
// completeSprite and row must stay declared ahead of the members built from them, and button ahead
// of _buyLabel.
UpgradesElement::UpgradesElement(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : row(style::AddPanel(parent, name, style::Lilac)),
      icon(row.AddChild<engine::Image>("icon")),
      label(AddLabel(row)),
      price(AddPrice(row)),
      button(style::AddButton(row, name + BuyButtonSuffix, bus, loop)),
      complete(row.AddChild<engine::Image>("complete", completeSprite)),
      _label(label),
      _buyLabel(style::AddLabel(button, "label", style::ButtonFont)) {
  row.SetChildOrder({&icon, &label, &price, &button, &complete});  // the mark of a bought item over its button
  row.cornerRadius = style::ButtonRadius;
  icon.Place({0, 0.5f}, {kIconLeft, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;  // the row's button takes the taps
  button.Place({1, 0.5f}, {-kBuyRight, 0}, kBuySize);
  button.Find<engine::Text>("label")->bold = true;
  // Centres the mark on the button: (220 - 96) / 2 = 62 past the button's margin of 24, so 86 from
  // the row's right edge.
  complete.Place({1, 0.5f}, {-(kBuyRight + (kBuySize.x - kCompleteSize) / 2), 0}, {kCompleteSize, kCompleteSize});
  complete.raycastTarget = false;
  _buyLabel.SetLocalizationKey("UpgradesScreen.Buy");
}

std::unique_ptr<UpgradesElement> UpgradesElement::Instantiate(engine::Node& parent, const UpgradeItem& settings,
                                                              ButtonStatus status, std::string name,
                                                              std::function<void()> onClick, engine::Bus& bus,
                                                              engine::FrameLoop& loop) {
  auto element = std::make_unique<UpgradesElement>(parent, std::move(name), bus, loop);
  element->icon.sprite = settings.icon;
  element->_label.SetLocalizationKey(settings.caption);
  element->price.text = "$" + std::to_string(settings.price);
  // Two separate tests, so a status that is neither of these hides both the button and the mark.
  element->button.active = status == ButtonStatus::NotBought;
  element->complete.active = status == ButtonStatus::Bought;
  // The element holds the subscription, tying the handler to this row.
  element->_click = element->button.onClick.Add(std::move(onClick));
  return element;
}

void UpgradesElement::UpgradeClick() { button.onClick.Invoke(); }
