#pragma once
// The bank's main item: the big card under the small ones, every reward it gives side by side
// (MainOfferReward) and one claim button for them all.
//
//   <item id>              the card, named after the catalogue item
//     title
//     rewardsContainer     MainOfferReward_0, MainOfferReward_1, ... in reward order
//     claimButton/label

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/render/Sprite.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/bank/MainOfferReward.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"

class BigOffer {
 public:
  static constexpr engine::Vec2 Size{800, 460};

  // The card under `parent`, named `name`, placed by the bank; its claim button runs `claim`.
  BigOffer(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop, std::function<void()> claim);
  BigOffer(const BigOffer&) = delete;
  BigOffer& operator=(const BigOffer&) = delete;

  // A reward's column: `icon` over "+" and the short amount.
  void AddReward(const engine::Sprite& icon, int amount);

  // The amount in short: 1,000,000 and more in millions ("2.5M"), 1,000 and more in thousands
  // ("1.5K"), below that the number itself ("999"). The quotient keeps its fraction.
  static std::string FormatNumber(int amount);

  engine::Sprite frameSprite{"Art/Bank/BigOfferFrame.svg"};

  engine::Image& card;
  engine::Text& title;
  engine::Node& rewardsContainer;
  ButtonScalable& claimButton;
  std::vector<std::unique_ptr<MainOfferReward>> rewards;

 private:
  LocalizedText _title;
  LocalizedText _claimLabel;
  engine::Subscription _claim;
};
