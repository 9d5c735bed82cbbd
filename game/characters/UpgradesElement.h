#pragma once
// One row of the upgrades screen: an upgrade item with its icon, name and price, and either its
// buy button (not bought yet) or the bought marker.
//
//   <caption>                  the row, named after the item
//     icon
//     label                    the item's name
//     price                    "$<price>"
//     <caption>_Buy_Button     shown while not bought
//       background, label
//     complete                 shown once bought

#include <functional>
#include <memory>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/render/Sprite.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/characters/ButtonStatus.h"
#include "game/characters/UpgradeItem.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"

class UpgradesElement {
 public:
  UpgradesElement(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop);
  UpgradesElement(const UpgradesElement&) = delete;
  UpgradesElement& operator=(const UpgradesElement&) = delete;

  // A new row under `parent` named `name`, its buy button `name` + "_Buy_Button" calling onClick.
  static std::unique_ptr<UpgradesElement> Instantiate(engine::Node& parent, const UpgradeItem& settings,
                                                      ButtonStatus status, std::string name,
                                                      std::function<void()> onClick, engine::Bus& bus,
                                                      engine::FrameLoop& loop);

  // Fires the buy button's click as a tap would, also while the button is hidden.
  void UpgradeClick();

  static constexpr const char* BuyButtonSuffix = "_Buy_Button";
  engine::Sprite completeSprite{"Art/Icons/Check.svg"};

  engine::Image& row;
  engine::Image& icon;
  engine::Text& label;
  engine::Text& price;
  ButtonScalable& button;
  engine::Image& complete;

 private:
  LocalizedText _label;
  LocalizedText _buyLabel;
  engine::Subscription _click;
};
