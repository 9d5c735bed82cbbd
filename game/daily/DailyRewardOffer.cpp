/*
 * Builds the nodes of one day's panel in the constructor, each helper adding a node under one made
 * before it. Init then supplies what differs by day: the number, the reward lines and the click.
 * After that the state methods touch only the ribbon's sprite, the mark and the opacity, all
 * through ShowState, so the holder can switch a panel between states without rebuilding it.
 */
#include "game/daily/DailyRewardOffer.h"

#include <utility>

#include "game/screens/NumberText.h"
#include "game/screens/Style.h"

namespace {

constexpr float kTittleTop = 14;
// On a regular card 330 high, 92 above and 16 below leave 222 for the reward lines.
constexpr float kRewardsTop = 92;  // below the ribbon
constexpr float kRewardsBottom = 16;
constexpr float kLineGap = 8;
constexpr float kCompleteSize = 132;
// On the 0 to 255 scale that SetAlpha divides down: 100 becomes about 0.39.
constexpr float kClaimedAlpha = 100;
constexpr float kOpaque = 255;

engine::Node& AddRoot(engine::Node& parent, int day, const DailyRewardOffer::Template& look) {
  auto& root = parent.AddChild("Day_" + std::to_string(day));
  root.sizeDelta = look.size;
  return root;
}

ButtonScalable& AddOfferButton(engine::Node& root, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = root.AddChild<ButtonScalable>("offerButton", bus, loop);
  button.Stretch();
  return button;
}

engine::Image& AddBackground(engine::Node& button, const DailyRewardOffer::Template& look) {
  auto& background = button.AddChild<engine::Image>("offerBackground", look.background);
  background.Stretch();
  background.raycastTarget = false;  // the button takes the taps
  return background;
}

engine::Image& AddTittleBackground(engine::Node& button, const DailyRewardOffer::Template& look) {
  // Created without a sprite; ShowState supplies one for each state.
  auto& ribbon = button.AddChild<engine::Image>("tittleBackground");
  ribbon.Place({0.5f, 0}, {0, kTittleTop}, look.tittleSize);
  ribbon.raycastTarget = false;
  return ribbon;
}

engine::Text& AddTittleText(engine::Node& ribbon, const DailyRewardOffer::Template& look) {
  auto& text = style::AddLabel(ribbon, "localizationTittleText", look.tittleFont);
  text.Stretch({0, 0}, {0, -6});  // on the band, above its folded tails
  text.bold = true;
  return text;
}

engine::Node& AddRewardContainer(engine::Node& button) {
  auto& container = button.AddChild("rewardContainer");
  container.Stretch({0, kRewardsTop}, {0, -kRewardsBottom});
  return container;
}

engine::Image& AddCompleteImage(engine::Node& button) {
  auto& mark = button.AddChild<engine::Image>("completeImage", engine::Sprite{"Art/Daily/Claimed.svg"});
  mark.Place({0.5f, 0.5f}, {0, 0}, {kCompleteSize, kCompleteSize});
  mark.raycastTarget = false;
  mark.active = false;
  return mark;
}

}  // namespace

// SideBySide describes the icon and count within one line; the lines themselves then run
// downwards, which suits this tall, narrow card.
const DailyRewardOffer::Template DailyRewardOffer::RegularDay{
    .size = {260, 330},
    .background = engine::Sprite{"Art/Daily/DayCard.svg"},
    .tittleSize = {225, 60},
    .tittleFont = 38,
    .rewardArrangement = DailyRewardPrefab::Arrangement::SideBySide,
};

// The width of 828 equals three regular cards with the screen's two gaps of 24 between them, 3 *
// 260 + 2 * 24, so in portrait this card is as wide as a full line of three. Change one of these
// sizes and the edges no longer meet.
const DailyRewardOffer::Template DailyRewardOffer::LastDay{
    .size = {828, 300},
    .background = engine::Sprite{"Art/Daily/LastDayCard.svg"},
    .tittleSize = {300, 80},
    .tittleFont = 48,
    .rewardArrangement = DailyRewardPrefab::Arrangement::Stacked,
};

// Members are initialised in the order the header declares them, whatever the order here. The
// nodes depend on that: offerButton needs root, tittleText needs tittleBackground, and
// localizationTittleText needs tittleText. Moving a declaration in the header could use a
// reference before it is bound.
DailyRewardOffer::DailyRewardOffer(engine::Node& parent, int day, const Template& look, engine::Bus& bus,
                                   engine::FrameLoop& loop)
    : root(AddRoot(parent, day, look)),
      offerButton(AddOfferButton(root, bus, loop)),
      offerBackground(AddBackground(offerButton, look)),
      tittleBackground(AddTittleBackground(offerButton, look)),
      tittleText(AddTittleText(tittleBackground, look)),
      rewardContainer(AddRewardContainer(offerButton)),
      completeImage(AddCompleteImage(offerButton)),
      _rewardArrangement(look.rewardArrangement),
      localizationTittleText(tittleText) {
  // The mark over the rewards it closes.
  offerButton.SetChildOrder({&offerBackground, &tittleBackground, &rewardContainer, &completeImage});
  // Gives the ribbon its first sprite and sets the opacity, so the panel is complete even before
  // the holder picks its state.
  FutureState();
}

DailyRewardOffer::~DailyRewardOffer() {
  // The lines hold references to nodes below root, so they go before the tree is taken down.
  rewards.clear();
  root.Destroy();
}

// The day is 1-based here, as shown to the player, unlike the controller's 0-based index.
void DailyRewardOffer::Init(int day, const std::vector<DailyRewardData>& rewardsDatas, std::function<void()> onClick) {
  localizationTittleText.LocalizeWithKeyAndParams(TittleKey, std::vector<std::string>{std::to_string(day)});
  rewards.clear();
  for (const DailyRewardData& data : rewardsDatas) {
    // The name is built before the vector grows, so the first line ends in 0, the second in 1.
    auto& line = *rewards.emplace_back(std::make_unique<DailyRewardPrefab>(
        rewardContainer, "DailyRewardPrefab_" + std::to_string(rewards.size()), _rewardArrangement));
    line.Init(data.sprite, FormatNumber(data.count));
  }
  // Needs the full list: the offset of each line depends on how many there are.
  LayoutRewards();
  _click = offerButton.onClick.Add(std::move(onClick));
}

// A regular day's lines one under another, the last day's side by side; centred either way.
void DailyRewardOffer::LayoutRewards() {
  const engine::Vec2 size = DailyRewardPrefab::Size(_rewardArrangement);
  const bool sideBySide = _rewardArrangement == DailyRewardPrefab::Arrangement::SideBySide;
  const float step = (sideBySide ? size.y : size.x) + kLineGap;
  // The index of the centre, which is a half for even counts. Two lines side by side have a step
  // of 78 + 8 = 86 and a middle of 0.5, so they sit at -43 and 43. Three stacked ones have a step
  // of 198 and a middle of 1: -198, 0 and 198. The size is converted before the subtraction, so an
  // empty list gives -0.5 instead of wrapping round, and the loop does not run.
  const float middle = (static_cast<float>(rewards.size()) - 1) / 2;
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const float offset = (static_cast<float>(i) - middle) * step;
    rewards[i]->root.Place({0.5f, 0.5f}, sideBySide ? engine::Vec2{0, offset} : engine::Vec2{offset, 0}, size);
  }
}

void DailyRewardOffer::DeactiveState() { ShowState(defaultStateSprite, true, kClaimedAlpha); }
void DailyRewardOffer::ActiveState() { ShowState(activeStateSprite, false, kOpaque); }
void DailyRewardOffer::FutureState() { ShowState(defaultStateSprite, false, kOpaque); }

// Every state sets the ribbon, the mark and the opacity together, so nothing of the previous state
// is left whichever way a panel changes.
void DailyRewardOffer::ShowState(const engine::Sprite& tittle, bool complete, float alpha) {
  tittleBackground.sprite = tittle;
  completeImage.active = complete;
  SetAlpha(alpha);
}

// The ribbon takes the card's whole colour, not just its alpha, so a tint given to the ribbon
// alone would be lost at the next change of state.
void DailyRewardOffer::SetAlpha(float alpha) {
  const engine::Color color = offerBackground.color.WithAlpha(alpha / 255);
  offerBackground.color = color;
  tittleBackground.color = color;
}

std::string DailyRewardOffer::FormatNumber(int number) { return ShortNumberText(number); }
