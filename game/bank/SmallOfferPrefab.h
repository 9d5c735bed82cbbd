#pragma once
// One small item of the bank: a pack of one resource with its picture, the amount it gives, a
// badge when the catalogue marks it popular or best, and its claim button.
//
//   <item id>              the card, named after the catalogue item
//     badgeContainer       over the card's top edge: bestBadge/label, popularBadge/label
//     picture              the pack's picture (the bank's icon for that resource)
//     rewardCountText      the first reward's amount
//     claimButton/label

#include <functional>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/render/Sprite.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"
#include "protocol/ShopItem.h"

class SmallOfferPrefab {
 public:
  static constexpr engine::Vec2 Size{290, 460};
  static constexpr float BadgeOverhang = 26;  // how far the badge stands over the card's top edge

  // The card under `parent`, named `name`, placed by the bank.
  SmallOfferPrefab(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop);
  SmallOfferPrefab(const SmallOfferPrefab&) = delete;
  SmallOfferPrefab& operator=(const SmallOfferPrefab&) = delete;

  // Shows `item` with `icon`; its claim button runs `claim`. An item without rewards is left as
  // it is, with nothing to claim.
  void Init(const ShopItem& item, const engine::Sprite& icon, std::function<void()> claim);

  engine::Sprite frameSprite{"Art/Bank/SmallOfferFrame.svg"};
  engine::Sprite bestSprite{"Art/Bank/Badges/Best.svg"};
  engine::Sprite popularSprite{"Art/Bank/Badges/Popular.svg"};

  engine::Image& card;
  engine::Node& badgeContainer;
  engine::Image& bestBadge;
  engine::Image& popularBadge;
  engine::Image& picture;
  engine::Text& rewardCountText;
  ButtonScalable& claimButton;

 private:
  void ShowBadge(SlotType slotType);

  LocalizedText _bestLabel;
  LocalizedText _popularLabel;
  LocalizedText _claimLabel;
  engine::Subscription _claim;
};
