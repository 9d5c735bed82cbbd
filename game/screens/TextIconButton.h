#pragma once
// A pill-shaped scalable button showing an `icon` and a `text` side by side, centred (a price with
// its currency, as the wardrobe's buy buttons show it).
//
//   auto& buy = row.AddChild<TextIconButton>("buyButton", bus, loop);
//   buy.Place({1, 0.5f}, {-30, 0}, {260, 110});
//   buy.Layout();
//   buy.icon.sprite = gameSettings.GetResourceSprite(item.resourceType);
//   buy.text.text = std::to_string(item.price);

#include <string>

#include "engine/bus/Bus.h"
#include "engine/render/Color.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/Style.h"

class TextIconButton : public ButtonScalable {
 public:
  TextIconButton(std::string name, engine::Bus& bus, engine::FrameLoop& loop, engine::Color color = style::Teal);

  // Fits the icon and the text to the button's current size; call it after placing the button.
  void Layout();

  engine::Image& background;
  engine::Image& icon;
  engine::Text& text;
};
