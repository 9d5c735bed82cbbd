/*
 * Builds the wheel screen's top panel in code and fills it in two ways: at once from the wallet,
 * or step by step through routines on the frame loop. The routines work from the amounts passed to
 * them and never read the wallet, so they can show a balance the wallet has already left behind.
 * Construct has to run before the panel is filled, because it sets the pointers to the wallet, the
 * settings and the tables.
 */
#include "game/wheel/RouletteProgress.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/data/Format.h"
#include "engine/log/Log.h"
#include "game/core/CoreMessages.h"
#include "game/screens/Style.h"
#include "game/wheel/EventMilestone.h"
#include "game/wheel/WheelMessages.h"

namespace {

constexpr engine::Vec2 kPanelSize{1000, 400};
constexpr float kPanelTop = 40;
// The counters' row.
constexpr float kCounterTop = 30;
constexpr float kCounterHeight = 100;
// Money, crystals, energy: left edges and widths (the energy counter reads "100/100").
constexpr float kCounterLefts[] = {30, 330, 630};
// The energy counter ends at 630 + 340 = 970, which leaves 30 on the right of the 1000 wide panel,
// the same as on its left.
constexpr float kCounterWidths[] = {280, 280, 340};
constexpr float kIconSize = 90;
// The icon takes the first 90, so the gap before the text is 14.
constexpr float kTextLeft = 104;  // right of the icon
constexpr float kEnergyTextHeight = 60;
// Text and bar together take 60 + 22 = 82 of the counter's height of 100.
constexpr float kEnergyBarHeight = 22;
// The slot starts under the counters at 30 + 100 = 130 and ends at 174, above the event bar's 190.
constexpr engine::Vec2 kEnergyTimerSize{196, 44};
// The event bar.
constexpr float kEventTop = 190;
constexpr engine::Vec2 kEventTitleSize{500, 50};
constexpr engine::Vec2 kEventTimerSize{440, 50};  // "До конца события 03:59:59" fits
constexpr engine::Vec2 kTrackPosition{30, 60};
// The track ends at 30 + 790 = 820, 30 short of the reward icon, which itself ends at 850 + 120 =
// 970.
constexpr engine::Vec2 kTrackSize{790, 70};
constexpr float kTrackInset = 6;
constexpr engine::Vec2 kRewardPosition{850, 10};
constexpr float kRewardSize = 120;
constexpr float kRewardCountHeight = 50;
constexpr float kSmallFont = 36;

engine::Image& AddIcon(engine::Node& parent, std::string name, engine::Vec2 position, float size) {
  auto& icon = parent.AddChild<engine::Image>(std::move(name));
  icon.Place({0, 0}, position, {size, size});
  icon.raycastTarget = false;
  return icon;
}

engine::Text& AddValueText(engine::Node& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                           float fontSize = style::BodyFont) {
  auto& text = style::AddLabel(parent, std::move(name), fontSize);
  text.Place({0, 0}, position, size);
  text.align = engine::TextAlign::Left;
  text.bold = true;
  return text;
}

// `slot` indexes the two tables of left edges and widths, so it must be 0, 1 or 2.
engine::Node& AddCounter(engine::Node& panel, std::string name, int slot) {
  auto& counter = panel.AddChild(std::move(name));
  counter.Place({0, 0}, {kCounterLefts[slot], kCounterTop}, {kCounterWidths[slot], kCounterHeight});
  // Centres the icon vertically: (100 - 90) / 2 = 5 above and below.
  AddIcon(counter, "icon", {0, (kCounterHeight - kIconSize) / 2}, kIconSize);
  return counter;
}

engine::Text& AddCounterText(engine::Node& counter, std::string name, float height = kCounterHeight) {
  // The width is what the icon leaves over, 280 - 104 = 176 for money. It is read from the counter
  // itself, so the counter must be placed first, as AddCounter does.
  return AddValueText(counter, std::move(name), {kTextLeft, 0}, {counter.sizeDelta.x - kTextLeft, height});
}

// An empty bar hides its fill, whose rounded end would show as a sliver.
void SetFill(engine::Image& fill, float share) {
  fill.fillAmount = share;
  fill.active = share > 0;
}

engine::Node& AddSlot(engine::Node& parent, std::string name, engine::Vec2 position, engine::Vec2 size) {
  auto& slot = parent.AddChild(std::move(name));
  slot.Place({0, 0}, position, size);
  return slot;
}

// A dark track with a gold fill cut to the share it shows.
engine::Image& AddBar(engine::Node& parent, std::string trackName, std::string fillName, engine::Vec2 position,
                      engine::Vec2 size, float inset) {
  auto& track = parent.AddChild<engine::Image>(std::move(trackName));
  track.Place({0, 0}, position, size);
  track.color = style::Night;
  track.cornerRadius = size.y / 2;
  track.raycastTarget = false;
  auto& fill = track.AddChild<engine::Image>(std::move(fillName));
  fill.Stretch({inset, inset}, {-inset, -inset});
  fill.color = style::Gold;
  // The inset shrinks the height on both sides, so the radius shrinks by one inset: a track 70
  // high has radius 35, and its fill, 58 high, has 29. The two rounded ends stay parallel.
  fill.cornerRadius = size.y / 2 - inset;
  fill.raycastTarget = false;
  return fill;
}

engine::Image& AddPanel(engine::Node& parent) {
  auto& panel = style::AddPanel(parent, "rouletteProgress", style::Plum.WithAlpha(0.94f));
  panel.Place({0.5f, 0}, {0, kPanelTop}, kPanelSize);
  return panel;
}

engine::Node& AddEventBar(engine::Node& panel) {
  auto& bar = panel.AddChild("eventBar");
  bar.Place({0, 0}, {0, kEventTop}, {kPanelSize.x, kPanelSize.y - kEventTop});
  return bar;
}

// A number as the counters write it: the shortest decimal form, no trailing zeros.
std::string Number(float value) { return engine::Format("{0}", value); }

}  // namespace

// Members are initialised in the order the class declares them, and later ones hang on earlier
// ones: the counters need `panel`, the energy bar finds its counter through energyText, and the
// count text sits in the track reached through fillEventImage. Moving a declaration in the header
// can therefore make an initialiser use a reference that is not bound yet. The event timer slot is
// aligned to the track's right end: 30 + 790 - 440 = 380.
RouletteProgress::RouletteProgress(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : panel(AddPanel(parent)),
      dollarsText(AddCounterText(AddCounter(panel, "dollarsCounter", 0), "dollarsText")),
      crystalsText(AddCounterText(AddCounter(panel, "crystalsCounter", 1), "crystalsText")),
      energyText(AddCounterText(AddCounter(panel, "energyCounter", 2), "energyText", kEnergyTextHeight)),
      fillEnergyImage(AddBar(*energyText.Parent(), "energyBar", "fillEnergyImage", {kTextLeft, kEnergyTextHeight},
                             {kCounterWidths[2] - kTextLeft - 10, kEnergyBarHeight}, 4)),
      energyTimerSlot(AddSlot(panel, "energyTimerSlot", {kCounterLefts[2] + kTextLeft, kCounterTop + kCounterHeight},
                              kEnergyTimerSize)),
      eventBar(AddEventBar(panel)),
      eventTimerSlot(AddSlot(eventBar, "eventTimerSlot", {kTrackPosition.x + kTrackSize.x - kEventTimerSize.x, 0},
                             kEventTimerSize)),
      fillEventImage(AddBar(eventBar, "eventTrack", "fillEventImage", kTrackPosition, kTrackSize, kTrackInset)),
      eventCountText(style::AddLabel(*fillEventImage.Parent(), "eventCountText", style::BodyFont)),
      eventRewardImage(AddIcon(eventBar, "eventRewardImage", kRewardPosition, kRewardSize)),
      eventRewardCountText(AddValueText(eventBar, "eventRewardCountText",
                                        {kRewardPosition.x, kRewardPosition.y + kRewardSize},
                                        {kRewardSize, kRewardCountHeight}, kSmallFont)),
      _bus(bus),
      _loop(loop),
      _eventTitleText(AddValueText(eventBar, "eventTitle", {kTrackPosition.x, 0}, kEventTitleSize, kSmallFont)),
      _eventTitle(_eventTitleText) {
  // These lines override the left alignment and the bold face that AddValueText gives its labels.
  eventRewardCountText.align = engine::TextAlign::Center;
  eventRewardCountText.color = style::Gold;
  eventCountText.bold = true;
  _eventTitleText.color = style::Mist;
  _eventTitleText.bold = false;
  _eventTitle.SetLocalizationKey("LuckyWheel.Event");

  panel.SetChildOrder({dollarsText.Parent(), crystalsText.Parent(), energyText.Parent(), &energyTimerSlot, &eventBar});
  energyText.Parent()->SetChildOrder({energyText.Parent()->Find("icon"), &energyText, fillEnergyImage.Parent()});
  fillEventImage.Parent()->SetChildOrder({&fillEventImage, &eventCountText});
  // The title is created last, since its member is declared after the public ones, yet it belongs
  // first among the bar's children.
  eventBar.SetChildOrder({&_eventTitleText, &eventTimerSlot, fillEventImage.Parent(), &eventRewardImage, &eventRewardCountText});
}

void RouletteProgress::Construct(ResourceManager& resourceManager, GameSettings& gameSettings,
                                 RouletteDataProvider& rouletteDataProvider) {
  _resourceManager = &resourceManager;
  _gameSettings = &gameSettings;
  _rouletteDataProvider = &rouletteDataProvider;
  dollarsText.Parent()->Find<engine::Image>("icon")->sprite = gameSettings.GetResourceSprite(ResourceType::Money);
  crystalsText.Parent()->Find<engine::Image>("icon")->sprite = gameSettings.GetResourceSprite(ResourceType::Crystals);
  energyText.Parent()->Find<engine::Image>("icon")->sprite = gameSettings.GetResourceSprite(ResourceType::Energy);
  _subscriptions += _bus.Subscribe<ShowResourcesCount>([this](const ShowResourcesCount&) { UpdateTextValues(); });
  // The period's reset of the points is the event service's; the bar only shows it.
  _subscriptions +=
      _bus.Subscribe<EventTimerUpdateRequest>([this](const EventTimerUpdateRequest&) { UpdateTextEventValues(); });
}

void RouletteProgress::UpdatetTextResourcesValues() {
  FillText(ResourceType::Money, static_cast<float>(_resourceManager->Dollars()));
  FillText(ResourceType::Crystals, static_cast<float>(_resourceManager->Crystals()));
  FillText(ResourceType::Energy, static_cast<float>(_resourceManager->Energy()));
}

void RouletteProgress::UpdateTextEventValues() {
  // The saved index may lie outside the table; Milestone then falls back to the first entry.
  const RouletteRewardData& current = Milestone(_resourceManager->MaxEventIndex());
  const float points = _resourceManager->EventValue();
  // With 12 points towards a milestone of 30 the bar is filled to 0.4 and the text reads "12/30".
  SetFill(fillEventImage, points / static_cast<float>(current.maxValue));
  eventCountText.text = engine::Format("{0}/{1}", Number(points), current.maxValue);
  ShowMilestoneReward(current);
}

void RouletteProgress::UpdateTextValues() {
  UpdatetTextResourcesValues();
  UpdateTextEventValues();
}

// Takes a float so that a roll can pass the values in between. The text drops the fraction, so
// 99.7 reads 99, while the energy bar uses the exact share.
void RouletteProgress::FillText(ResourceType type, float value) {
  switch (type) {
    case ResourceType::Energy:
      energyText.text = engine::Format("{0}/{1}", static_cast<int>(value), _gameSettings->maxValueEnergy);
      SetFill(fillEnergyImage, value / static_cast<float>(_gameSettings->maxValueEnergy));
      break;
    case ResourceType::Crystals:
      crystalsText.text = std::to_string(static_cast<int>(value));
      break;
    case ResourceType::Money:
    case ResourceType::Jackpot:
      dollarsText.text = std::to_string(static_cast<int>(value));
      break;
    default:
      engine::Log::Info("not found text: " + std::string(ToString(type)));
      break;
  }
}

void RouletteProgress::ShowProgress(float startValue, float endValue, ResourceType type) {
  // Handles are kept by type, so a money roll and an energy roll can run side by side.
  _rolls[type] = _loop.Start(Roll(startValue, endValue, type));
}

engine::Routine RouletteProgress::Roll(float startValue, float endValue, ResourceType type) {
  const float duration = type == ResourceType::Energy ? energyLerpDuration : defaultLertDuration;
  // The roll lasts defaultLertDuration whatever the type; the energy duration only sets its pace.
  for (float elapsed = 0; elapsed < defaultLertDuration; elapsed += static_cast<float>(_loop.DeltaTime())) {
    // From 100 to 200 with a duration of 0.5, the counter reads 150 at 0.25 seconds. The clamp
    // holds the end value if the energy duration is shorter than the roll.
    FillText(type, startValue + (endValue - startValue) * std::clamp(elapsed / duration, 0.0f, 1.0f));
    co_await engine::NextFrame();
  }
  // The last pass of the loop usually falls short of the full duration, so the exact end value is
  // written here.
  FillText(type, endValue);
}

void RouletteProgress::ShowEventProgress(float rewardCount, float previousResourcesCount, int previousMaxEventIndex) {
  _eventProgress = _loop.Start(EventProgress(rewardCount, previousResourcesCount, previousMaxEventIndex));
}

// Works through one milestone per pass. With milestones of 30 and 50, 20 points before and 25
// granted, the first pass fills 20 to 30 and carries 25 + 20 - 30 = 15; the second fills 0 to 15
// of 50 and ends.
engine::Routine RouletteProgress::EventProgress(float points, float previous, int index) {
  // Corrected before the loop because the next index is counted from it. With three milestones and
  // a stored 7, the bar shows milestone 0 and must go on to 1; counting from 7 would wrap to 0
  // again.
  index = CurrentMilestoneIndex(_rouletteDataProvider->GetRouletteRewardSettings(), index);
  for (;;) {
    const auto maxValue = static_cast<float>(Milestone(index).maxValue);
    SetFill(fillEventImage, previous / maxValue);
    // Strictly less: a total that lands exactly on the maximum completes the milestone, and the
    // next pass then ends with an empty bar.
    if (previous + points < maxValue) {
      co_await FillEventBar(previous, previous + points, maxValue);
      co_return;
    }
    co_await FillEventBar(previous, maxValue, maxValue);
    // Reached: the bar starts again from empty at the next milestone with what is left over.
    points = points + previous - maxValue;
    // Cleared only after the leftover has been worked out from it. The next pass empties the fill
    // with this value.
    previous = 0;
    index = _rouletteDataProvider->GetNextMaxEventIndex(index);
    const RouletteRewardData& next = Milestone(index);
    ShowMilestoneReward(next);
    // FillEventBar writes the text only after adding a point, so with nothing left over the old
    // "30/30" would stay without this line.
    eventCountText.text = engine::Format("{0}/{1}", 0, next.maxValue);
  }
}

// From 12 to 15 it shows 13, 14 and 15, waiting eventLerpDuration after each, 1.5 seconds in all
// at the default. The wait after the last point keeps a completed bar full for a moment before the
// next milestone replaces it. A start at or above the end returns without touching the bar.
engine::Routine RouletteProgress::FillEventBar(float startValue, float endValue, float maxValue) {
  while (startValue < endValue) {
    startValue += 1;
    eventCountText.text = engine::Format("{0}/{1}", static_cast<int>(startValue), static_cast<int>(maxValue));
    SetFill(fillEventImage, startValue / maxValue);
    co_await engine::WaitSeconds(eventLerpDuration);
  }
}

void RouletteProgress::ShowMilestoneReward(const RouletteRewardData& milestone) {
  // A reward type without an entry in the icon table gives an empty sprite, but the count is still
  // written.
  eventRewardImage.sprite = _rouletteDataProvider->GetEventRewardSprite(milestone.rewardType);
  eventRewardCountText.text = std::to_string(milestone.rewardCount);
}

// The returned reference points into the settings table, so it holds only as long as that table is
// not resized.
const RouletteRewardData& RouletteProgress::Milestone(int index) const {
  const RouletteRewardSettings& milestones = _rouletteDataProvider->GetRouletteRewardSettings();
  return milestones.datas[static_cast<std::size_t>(CurrentMilestoneIndex(milestones, index))];
}
