/*
 * Builds the large card and fills it with rewards. The constructor lays out the title, an empty
 * rewards row and the claim button, and subscribes the claim callback; the bank then calls
 * AddReward once for each reward, which adds a MainOfferReward column and spreads all columns
 * evenly again. FormatNumber shortens the amount on the way.
 */
#include "game/bank/BigOffer.h"

#include <charconv>
#include <system_error>
#include <utility>

#include "game/bank/BankCard.h"
#include "game/screens/Style.h"

namespace {

constexpr float kTitleTop = 22;
constexpr float kTitleHeight = 84;
constexpr float kTitleFont = 60;
constexpr float kRewardsTop = 116;
constexpr float kRewardsHeight = 184;
constexpr float kRewardsInset = 60;
constexpr engine::Vec2 kClaimSize{420, 110};
constexpr float kClaimBottom = 28;

engine::Text& AddTitle(engine::Node& card) {
  auto& title = style::AddLabel(card, "title", kTitleFont);  // on the frame's rose band
  title.Place({0.5f, 0}, {0, kTitleTop}, {BigOffer::Size.x - 2 * kRewardsInset, kTitleHeight});
  title.bold = true;
  return title;
}

engine::Node& AddRewardsContainer(engine::Node& card) {
  auto& container = card.AddChild("rewardsContainer");
  container.Place({0.5f, 0}, {0, kRewardsTop}, {BigOffer::Size.x - 2 * kRewardsInset, kRewardsHeight});
  return container;
}

// The shortest text that reads back as the same single-precision number, with a decimal point.
std::string Shortest(float value) {
  char text[32];
  // to_chars writes no terminating zero, so the string is cut at `end`. 2.5 gives "2.5" and 3
  // gives "3".
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return error == std::errc{} ? std::string(text, end) : std::to_string(value);
}

}  // namespace

// Members are built in the order the header declares them: frameSprite must come before card,
// which uses it, and card before the children added to it.
BigOffer::BigOffer(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop,
                   std::function<void()> claim)
    : card(parent.AddChild<engine::Image>(std::move(name), frameSprite)),
      title(AddTitle(card)),
      rewardsContainer(AddRewardsContainer(card)),
      claimButton(bankcard::AddClaimButton(card, kClaimBottom, kClaimSize, bus, loop)),
      _title(title),
      _claimLabel(*claimButton.Find<engine::Text>("label")),
      _claim(claimButton.onClick.Add(std::move(claim))) {
  card.SetChildOrder({&title, &rewardsContainer, &claimButton});
  card.sizeDelta = Size;
  card.raycastTarget = true;  // a tap beside the button stays on the card
  _title.SetLocalizationKey("BigOffer.Title");
  _claimLabel.SetLocalizationKey("BigOffer.Claim");
}

// The name takes the count before the push, so numbering starts at 0.
void BigOffer::AddReward(const engine::Sprite& icon, int amount) {
  auto reward = std::make_unique<MainOfferReward>(rewardsContainer, "MainOfferReward_" + std::to_string(rewards.size()));
  reward->Init(icon, "+" + FormatNumber(amount));
  rewards.push_back(std::move(reward));
  // Equal columns across the container, however many rewards there are.
  const float columns = static_cast<float>(rewards.size());
  // Earlier columns move too, because the divisor has grown: a second reward shrinks the first
  // from 0..1 to 0..0.5 and takes 0.5..1 itself.
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    engine::Node& column = rewards[i]->root;
    column.anchorMin = {static_cast<float>(i) / columns, 0};
    column.anchorMax = {static_cast<float>(i + 1) / columns, 1};
    column.anchoredPosition = {0, 0};
    // With no extra size, the column is exactly as large as the span between its anchors.
    column.sizeDelta = {0, 0};
  }
}

// The larger unit is tested first, otherwise 2,500,000 would read "2500K". Nothing is rounded up
// to the next unit: 999,999 gives "999.999K".
std::string BigOffer::FormatNumber(int amount) {
  const float value = static_cast<float>(amount);
  if (value >= 1'000'000.f) return Shortest(value / 1'000'000.f) + "M";
  if (value >= 1'000.f) return Shortest(value / 1'000.f) + "K";
  return Shortest(value);
}
