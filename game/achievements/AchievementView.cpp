/*
 * Builds one achievement's row and keeps its look in step with that achievement. The constructor
 * makes the nodes; Initialize ties them to an achievement and calls UpdateView, which reads the
 * achievement afresh and picks the look. A tap on the collect button runs Collect, which announces
 * each reward on the bus, has the achievement hand the level over and calls UpdateView again.
 * Initialize has to come before UpdateView, which follows the pointers stored there.
 */
#include "game/achievements/AchievementView.h"

#include <map>
#include <utility>

#include "engine/data/Format.h"
#include "game/achievements/AchievementMessages.h"
#include "game/core/Resources.h"
#include "game/screens/Style.h"
#include "game/screens/TransformExtensions.h"

namespace {

constexpr float kIconSize = 150;
constexpr float kIconLeft = 22;
constexpr float kTextLeft = 190;    // right of the icon
// The margin is part of this width: 290 - 22 = 268 is left for the rewards, and the 256 wide
// collect button fits in it with 6 to spare on either side.
constexpr float kRightColumn = 290;  // the rewards over the collect button
constexpr float kRightMargin = 22;
constexpr float kTitleTop = 14;
constexpr float kTitleHeight = 52;
constexpr float kDescriptionTop = 66;
constexpr float kDescriptionHeight = 112;  // three lines
constexpr float kDescriptionFont = 30;
constexpr float kTitleFont = 40;
constexpr float kBarHeight = 40;
constexpr float kBarBottom = 18;
constexpr float kProgressFont = 30;
constexpr float kRewardsTop = 14;
constexpr engine::Vec2 kCollectSize{256, 80};
constexpr float kCollectBottom = 18;
constexpr float kCollectFont = 38;
constexpr float kDoneSize = 140;

// Across the text column, `top` below the row's top edge.
void PlaceInTextColumn(engine::Node& node, float top, float height) {
  node.anchorMin = {0, 0};
  node.anchorMax = {1, 0};
  node.pivot = {0, 0};
  node.anchoredPosition = {kTextLeft, top};
  // The anchors span the row, so sizeDelta is added to the row's width: in a row 1000 wide the
  // column gets 1000 - 480 = 520, from 190 to 710.
  node.sizeDelta = {-(kTextLeft + kRightColumn), height};
}

engine::Text& AddText(engine::Node& row, std::string name, float fontSize, engine::Color color, float top,
                      float height) {
  auto& text = style::AddLabel(row, std::move(name), fontSize, color);
  PlaceInTextColumn(text, top, height);
  text.align = engine::TextAlign::Left;
  return text;
}

engine::Slider& AddProgressBar(engine::Node& row) {
  auto& bar = row.AddChild<engine::Slider>("progressBar");
  bar.anchorMin = {0, 1};
  bar.anchorMax = {1, 1};
  bar.pivot = {0, 1};
  bar.anchoredPosition = {kTextLeft, -kBarBottom};
  bar.sizeDelta = {-(kTextLeft + kRightColumn), kBarHeight};
  auto& track = bar.AddChild<engine::Image>("track");
  track.Stretch();
  track.color = style::Night.WithAlpha(0.6f);
  track.cornerRadius = kBarHeight / 2;
  track.raycastTarget = false;
  bar.Fill().color = style::Gold;
  bar.Fill().cornerRadius = kBarHeight / 2;
  bar.Fill().raycastTarget = false;
  return bar;
}

engine::Text& AddProgressText(engine::Slider& bar) {
  auto& text = style::AddLabel(bar, "progressText", kProgressFont);
  text.bold = true;
  // The track has to lie beneath the fill, and the numbers on top of both.
  bar.SetChildOrder({bar.Find("track"), &bar.Fill(), &text});
  return text;
}

engine::Node& AddRewardsContainer(engine::Node& row) {
  auto& container = row.AddChild("rewardsContainer");
  container.Place({1, 0}, {-kRightMargin, kRewardsTop}, {kRightColumn - kRightMargin, AchievementReward::Size.y});
  return container;
}

// The button's look is its picture, lit or greyed with the row's state.
ButtonScalable& AddCollectButton(engine::Node& row, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = row.AddChild<ButtonScalable>("collectButton", bus, loop);
  button.anchorMin = button.anchorMax = {1, 1};
  button.pivot = {0.5f, 0.5f};  // pressed about its middle
  // With the pivot in the middle, the offset names the button's centre: -(22 + 268 / 2) = -156
  // across and -(18 + 80 / 2) = -58 up from the row's lower right corner.
  button.anchoredPosition = {-(kRightMargin + (kRightColumn - kRightMargin) / 2), -(kCollectBottom + kCollectSize.y / 2)};
  button.sizeDelta = kCollectSize;
  auto& background = button.AddChild<engine::Image>("background");
  background.Stretch();
  background.raycastTarget = false;  // the button itself takes the taps
  return button;
}

engine::Text& AddCollectLabel(ButtonScalable& button) {
  auto& label = style::AddLabel(button, "label", kCollectFont);
  label.bold = true;
  return label;
}

engine::Image& AddDoneMarker(engine::Node& row) {
  auto& marker = row.AddChild<engine::Image>("doneMarker", engine::Sprite{"Art/Achievements/Done.svg"});
  marker.Place({1, 0.5f}, {-kRightMargin - (kRightColumn - kRightMargin - kDoneSize) / 2, 0}, {kDoneSize, kDoneSize});
  marker.raycastTarget = false;
  return marker;
}

}  // namespace

// Members are built in the order the class declares them, and the helpers rely on it: row comes
// before the nodes added to it, and progressBar before its text.
AchievementView::AchievementView(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : row(style::AddPanel(parent, std::move(name), style::Lilac)),
      icon(row.AddChild<engine::Image>("icon")),
      titleText(AddText(row, "titleText", kTitleFont, style::Ink, kTitleTop, kTitleHeight)),
      descriptionText(AddText(row, "descriptionText", kDescriptionFont, style::Mist, kDescriptionTop,
                              kDescriptionHeight)),
      progressBar(AddProgressBar(row)),
      progressText(AddProgressText(progressBar)),
      rewardsContainer(AddRewardsContainer(row)),
      collectButton(AddCollectButton(row, bus, loop)),
      doneMarker(AddDoneMarker(row)),
      _bus(bus),
      _title(titleText),
      _description(descriptionText),
      _collectLabel(AddCollectLabel(collectButton)) {
  row.SetChildOrder({&icon, &titleText, &descriptionText, &progressBar, &rewardsContainer, &collectButton, &doneMarker});
  collectButton.SetChildOrder({collectButton.Find("background"), collectButton.Find("label")});  // words on the picture
  row.cornerRadius = style::ButtonRadius;
  icon.Place({0, 0.5f}, {kIconLeft, 0}, {kIconSize, kIconSize});
  icon.raycastTarget = false;
  titleText.bold = true;
  _collectLabel.SetLocalizationKey("AchievementScreen.Collect");
}

void AchievementView::Initialize(AchievementLogicBase& achievement, const GameSettings& gameSettings,
                                 UserData& userData) {
  // Only addresses are kept, so all three objects must outlive the row.
  _achievement = &achievement;
  _gameSettings = &gameSettings;
  _userData = &userData;
  const AchievementData& data = achievement.GetAchievementData();
  _title.SetLocalizationKey(data.captionKey);
  _description.SetLocalizationKey(data.descriptionKey);
  icon.sprite = data.image;
  UpdateView();
  // The handler captures this, so the view must stay at its address while the subscription lives.
  _collect = collectButton.onClick.Add([this] { Collect(); });
}

void AchievementView::UpdateView() {
  // The reward objects go before the nodes they were built under, and ShowRewards only appends, so
  // without this step each refresh would add to the old set.
  rewards.clear();
  TransformExtensions::ClearChildren(rewardsContainer);
  // Asked before IsDone, so a level still waiting wins if both hold and its collect button stays
  // within reach.
  if (_achievement->IsWaitingForReward()) {
    const AchievementLevel& level = _achievement->GetLevelToReceiveData();
    ShowRewards(level);
    // The level's own target stands on both sides, so points earned beyond it do not show: with
    // 130 points toward 100 the row reads 100/100.
    ShowProgress(level.pointsCount, level.pointsCount);
    SetState(State::ReadyToReceive);
  } else if (_achievement->IsDone()) {
    SetState(State::Done);
  } else {
    ShowRewards(_achievement->GetLevelToReceiveData());
    ShowProgress(_achievement->GetPoints(), _achievement->GetCurrentLevelData().pointsCount);
    SetState(State::Default);
  }
}

void AchievementView::SetState(State state) {
  if (state == State::None) return;
  _state = state;
  const bool done = state == State::Done;
  const bool ready = state == State::ReadyToReceive;
  doneMarker.active = done;
  collectButton.active = !done;
  progressBar.active = !done;
  collectButton.interactable = ready;
  collectButton.Find<engine::Image>("background")->sprite = ready ? activeButtonSprite : inactiveButtonSprite;
}

// The rewards side by side, centred over the collect button.
void AchievementView::ShowRewards(const AchievementLevel& level) {
  // The container does not stretch, so sizeDelta.x is its real width, 268. Two rewards of, say,
  // 100 each use 200 and start at (268 - 200) / 2 = 34 and 134. Rewards wider than the container
  // together get a negative start and stick out equally on both sides.
  const float width = rewardsContainer.sizeDelta.x;
  const float used = static_cast<float>(level.rewards.size()) * AchievementReward::Size.x;
  for (std::size_t i = 0; i < level.rewards.size(); ++i) {
    const AchievementRewardData& reward = level.rewards[i];
    const float x = (width - used) / 2 + static_cast<float>(i) * AchievementReward::Size.x;
    auto& view = rewards.emplace_back(
        std::make_unique<AchievementReward>(rewardsContainer, "AchievementReward_" + std::to_string(i), engine::Vec2{x, 0}));
    view->Init(_gameSettings->GetResourceSprite(reward.rewardType), reward.rewardCount);
  }
}

// The range goes first, so the bar never clamps the value against the previous range.
void AchievementView::ShowProgress(int value, int maximum) {
  progressText.text = engine::Format("{0}/{1}", value, maximum);
  progressBar.SetRange(0, static_cast<float>(maximum));
  progressBar.SetValue(static_cast<float>(value));
  progressBar.Fill().active = value > 0;
}

// Each reward's count-up starts where the one before it of the same resource ends, so two rewards
// of one resource roll the counter on to the wallet's final amount.
void AchievementView::Collect() {
  std::map<ResourceType, int> amounts;
  for (const AchievementRewardData& reward : _achievement->GetLevelToReceiveData().rewards) {
    // try_emplace keeps an amount that is already there, so the wallet's figure counts only for
    // the first reward of a resource. With 100 in the wallet and rewards of 50 and 30, the
    // count-ups run 100 to 150 and 150 to 180.
    const auto amount = amounts.try_emplace(reward.rewardType, _userData->Resources.Get(reward.rewardType, false)).first;
    const int start = amount->second;
    const int end = SaturatingAdd(start, reward.rewardCount);
    amount->second = end;
    // The action may run long after this call, when the first picture lands, and the row may have
    // been rebuilt by then. It therefore captures the bus itself and copies of the numbers, not
    // this.
    engine::Bus& bus = _bus;
    _bus.Publish(AchievementExplosionRewardMessage{
        .type = reward.rewardType,
        .rewardCount = reward.rewardCount,
        .action = [&bus, type = reward.rewardType, start, end] { bus.Publish(AchievementProgressShowRequest{type, start, end}); },
        .startPoint = &collectButton});
  }
  // This comes after the loop because the start amounts must be read before the rewards reach the
  // wallet, and the loop walks the rewards of the level being handed over. If a further level
  // waits, UpdateView leaves the button lit for another tap.
  _achievement->ReceiveNextLevel();
  UpdateView();
}
