/*
 * Builds the narrow card for one pack and later fills it from a catalogue item. The constructor
 * creates all the parts, including both badges, and sets the fixed texts; Init then supplies the
 * amount, picture, badge and claim callback. Until Init has run, the claim button has no callback
 * from this class.
 */
#include "game/bank/SmallOfferPrefab.h"

#include <utility>

#include "game/bank/BankCard.h"
#include "game/screens/Style.h"

namespace {

constexpr engine::Vec2 kBadgeSize{220, 64};
constexpr float kBadgeFont = 34;
constexpr float kPictureSize = 184;
// The badge reaches 64 - 26 = 38 below the card's top edge, so the picture starts 8 under it; the
// picture ends at 46 + 184 = 230, again 8 above the amount.
constexpr float kPictureTop = 46;
constexpr float kCountTop = 238;
constexpr float kCountHeight = 80;
constexpr float kCountFont = 64;
constexpr engine::Vec2 kClaimSize{230, 100};
constexpr float kClaimBottom = 26;

// A ribbon with its label on the band, clear of the tails below it.
engine::Image& AddBadge(engine::Node& container, std::string name, const engine::Sprite& sprite, engine::Color ink) {
  auto& badge = container.AddChild<engine::Image>(std::move(name), sprite);
  // Both badges fill the same container and lie on top of each other, so ShowBadge must leave at
  // most one active.
  badge.Stretch();
  auto& label = style::AddLabel(badge, "label", kBadgeFont, ink);
  label.Stretch({22, 4}, {-22, -14});
  label.bold = true;
  return badge;
}

engine::Node& AddBadgeContainer(engine::Node& card) {
  auto& container = card.AddChild("badgeContainer");
  // The negative offset lifts the container above the card's edge.
  container.Place({0.5f, 0}, {0, -SmallOfferPrefab::BadgeOverhang}, kBadgeSize);
  return container;
}

engine::Image& AddPicture(engine::Node& card) {
  auto& picture = card.AddChild<engine::Image>("picture");
  picture.Place({0.5f, 0}, {0, kPictureTop}, {kPictureSize, kPictureSize});
  return picture;
}

engine::Text& AddCount(engine::Node& card) {
  auto& count = style::AddLabel(card, "rewardCountText", kCountFont, style::Gold);
  count.Place({0.5f, 0}, {0, kCountTop}, {SmallOfferPrefab::Size.x - 20, kCountHeight});
  count.bold = true;
  return count;
}

}  // namespace

// The three sprites are declared before the card and badges that use them, and must stay so. The
// label members look up a child called "label" and dereference the result at once, so the badges
// and the claim button must keep a child of that name.
SmallOfferPrefab::SmallOfferPrefab(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : card(parent.AddChild<engine::Image>(std::move(name), frameSprite)),
      badgeContainer(AddBadgeContainer(card)),
      bestBadge(AddBadge(badgeContainer, "bestBadge", bestSprite, style::Night)),  // dark on gold
      popularBadge(AddBadge(badgeContainer, "popularBadge", popularSprite, style::Ink)),
      picture(AddPicture(card)),
      rewardCountText(AddCount(card)),
      claimButton(bankcard::AddClaimButton(card, kClaimBottom, kClaimSize, bus, loop)),
      _bestLabel(*bestBadge.Find<engine::Text>("label")),
      _popularLabel(*popularBadge.Find<engine::Text>("label")),
      _claimLabel(*claimButton.Find<engine::Text>("label")) {
  // The badge over the frame's top edge; the picture and the amount beneath the button's reach.
  card.SetChildOrder({&picture, &rewardCountText, &claimButton, &badgeContainer});
  badgeContainer.SetChildOrder({&bestBadge, &popularBadge});
  card.sizeDelta = Size;
  card.raycastTarget = true;  // a tap beside the button stays on the card
  _bestLabel.SetLocalizationKey("SmallOfferPrefab.Best");
  _popularLabel.SetLocalizationKey("SmallOfferPrefab.Popular");
  _claimLabel.SetLocalizationKey("SmallOfferPrefab.Claim");
}

// Leaving early comes before any change, because front() on an empty list is undefined.
void SmallOfferPrefab::Init(const ShopItem& item, const engine::Sprite& icon, std::function<void()> claim) {
  if (item.rewards.empty()) return;
  // The amount is written in full, 2500 as "2500", where the big card would show "2.5K". Further
  // rewards of the item are not shown here.
  rewardCountText.text = std::to_string(item.rewards.front().amount);
  picture.sprite = icon;
  ShowBadge(item.slot_type);
  _claim = claimButton.onClick.Add(std::move(claim));
}

// Default hides the container and with it both badges. A new slot type needs a badge of its own
// here, otherwise the container shows with nothing in it.
void SmallOfferPrefab::ShowBadge(SlotType slotType) {
  badgeContainer.active = slotType != SlotType::Default;
  popularBadge.active = slotType == SlotType::Popular;
  bestBadge.active = slotType == SlotType::Best;
}
