/*
 * Builds one wardrobe row: framed icon, name and, at the right, a buy button, an equip button or a
 * worn mark. Instantiate makes the row and fills it from a ClothItem, and SetStatus picks which of
 * the three shows. A tap on either button only raises Clicked with this row; the status stays as
 * it is until someone calls SetStatus, for which NextStatus gives the following value.
 */
#include "game/characters/ClothButton.h"

#include <array>
#include <utility>

#include "game/screens/Style.h"

namespace {

constexpr float kFrameSize = 136;
constexpr float kFrameLeft = 20;
constexpr float kIconInset = 10;
// The name starts at 20 + 136 + 24 = 180, just right of the frame.
constexpr float kTextLeft = kFrameLeft + kFrameSize + 24;
constexpr engine::Vec2 kActionSize{320, 110};  // the buy and equip buttons and the worn mark
constexpr float kActionRight = 24;
constexpr float kWornIconSize = 76;

// What each status shows: the buy button, the equip button, the worn mark.
struct Look {
  bool buy;
  bool equip;
  bool worn;
};
// Indexed by the number of the ClothStatus, as is kNextStatus, so both tables must follow the
// order of the enum and grow with it. Each row sets exactly one flag, since the three actions
// share one place.
constexpr std::array<Look, 3> kLooks{{{true, false, false}, {false, true, false}, {false, false, true}}};

// The status each one moves on to, by status.
constexpr std::array<ClothStatus, 3> kNextStatus{ClothStatus::Bought, ClothStatus::Equipped, ClothStatus::Bought};

TextIconButton& AddAction(engine::Node& row, std::string name, engine::Bus& bus, engine::FrameLoop& loop,
                          engine::Color color) {
  auto& button = row.AddChild<TextIconButton>(std::move(name), bus, loop, color);
  // The same anchor, offset and size as the worn mark, so the row does not shift when its status
  // changes.
  button.Place({1, 0.5f}, {-kActionRight, 0}, kActionSize);
  button.Layout();
  return button;
}

engine::Image& AddWornMark(engine::Node& row, const engine::Sprite& sprite) {
  auto& mark = row.AddChild<engine::Image>("unequipImage");
  mark.Place({1, 0.5f}, {-kActionRight, 0}, kActionSize);
  mark.color = style::Plum;
  mark.cornerRadius = style::ButtonRadius;
  mark.raycastTarget = false;  // the row takes the taps
  auto& icon = mark.AddChild<engine::Image>("icon", sprite);
  icon.Place({0, 0.5f}, {14, 0}, {kWornIconSize, kWornIconSize});
  icon.raycastTarget = false;
  auto& text = style::AddLabel(mark, "text", style::BodyFont, style::Gold);
  // The text begins after the icon, at 14 + 76 = 90, and has 320 - 90 - 14 = 216 left.
  text.Stretch({14 + kWornIconSize, 0}, {-14, 0});
  text.bold = true;
  return mark;
}

engine::Text& AddName(engine::Node& row) {
  auto& text = style::AddLabel(row, "text", style::BodyFont);
  // The right inset is 24 + 320 + 16 = 360, which keeps the name clear of the actions whichever of
  // them shows.
  text.Stretch({kTextLeft, 0}, {-(kActionRight + kActionSize.x + 16), 0});
  text.align = engine::TextAlign::Left;
  return text;
}

}  // namespace

ClothButton::ClothButton(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : row(style::AddPanel(parent, std::move(name), style::Lilac)),
      frame(row.AddChild<engine::Image>("frame", frameSprite)),
      icon(frame.AddChild<engine::Image>("icon")),
      text(AddName(row)),
      buyButton(AddAction(row, "buyButton", bus, loop, style::Rose)),
      equipButton(AddAction(row, "equipButton", bus, loop, style::Teal)),
      unequipImage(AddWornMark(row, wornSprite)),
      _text(text),
      _equipText(equipButton.text),
      _wornText(*unequipImage.Find<engine::Text>("text")) {
  // One of the three actions shows at a time, so their order does not matter to the player.
  row.SetChildOrder({&frame, &text, &buyButton, &equipButton, &unequipImage});
  row.cornerRadius = style::ButtonRadius;
  frame.Place({0, 0.5f}, {kFrameLeft, 0}, {kFrameSize, kFrameSize});
  frame.raycastTarget = false;
  icon.Stretch({kIconInset, kIconInset}, {-kIconInset, -kIconInset});
  icon.raycastTarget = false;
  equipButton.icon.sprite = equipSprite;
  equipButton.text.fontSize = style::BodyFont;  // "Надеть" is a long word for a button
  _equipText.SetLocalizationKey("WardrobeMenu.Wear");
  _wornText.SetLocalizationKey("WardrobeMenu.Worn");
  // Both buttons raise the same event, so a listener tells buying from equipping by the row's
  // status. The handlers hold `this`, so the row must stay at its address; Instantiate returns it
  // by unique_ptr, which can change hands without moving it.
  _clicks += buyButton.onClick.Add([this] { Clicked.Invoke(this); });
  _clicks += equipButton.onClick.Add([this] { Clicked.Invoke(this); });
}

std::unique_ptr<ClothButton> ClothButton::Instantiate(engine::Node& parent, const ClothItem& info, ClothStatus status,
                                                      const engine::Sprite& priceIcon, engine::Bus& bus,
                                                      engine::FrameLoop& loop) {
  // The node is named after the item's id.
  auto button = std::make_unique<ClothButton>(parent, info.id, bus, loop);
  button->icon.sprite = info.icon;
  button->_text.SetLocalizationKey(info.captionKey);
  button->info = info;
  button->SetStatus(status);
  button->buyButton.icon.sprite = priceIcon;
  // Price and icon are filled in whatever the status, so the buy button is complete even while
  // hidden.
  button->buyButton.text.text = std::to_string(info.price);
  return button;
}

// Computes the next value without changing the row. The first status leads to Bought, after which
// it alternates between Equipped and Bought and never returns to buying. A value outside the table
// comes back unchanged; a negative one becomes a huge index and is caught by the same test.
ClothStatus ClothButton::NextStatus(ClothStatus status) {
  const auto index = static_cast<std::size_t>(status);
  return index < kNextStatus.size() ? kNextStatus[index] : status;
}

void ClothButton::SetStatus(ClothStatus status) {
  _status = status;
  const auto index = static_cast<std::size_t>(status);
  // A status outside the table is stored, but the row keeps showing the action it had.
  if (index >= kLooks.size()) return;
  buyButton.active = kLooks[index].buy;
  equipButton.active = kLooks[index].equip;
  unequipImage.active = kLooks[index].worn;
}
