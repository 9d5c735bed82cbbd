/*
 * Draws the energy counter and runs its once-a-second countdown. Construct supplies the provider
 * and settings and subscribes to the messages that call for a redraw; it has to come before the
 * first OnEnable, because UpdateView uses both pointers unchecked. Each redraw goes through
 * UpdateView, which restarts or stops the ticker in ShowWidgetUI and then writes the count and the
 * fill. The ticks in between refresh only the countdown text, and the time left is asked from the
 * provider again each time, not counted down here.
 */
#include "game/energy/EnergyRecoveryTimerWidget.h"

#include <utility>
#include <vector>

#include "engine/data/Format.h"
#include "game/core/CoreMessages.h"
#include "game/energy/EnergyMessages.h"
#include "game/screens/Style.h"

namespace {

constexpr float kIconSize = 100;
constexpr float kBarLeft = 40;  // the icon overhangs the bar's left end
constexpr float kBarHeight = 70;
constexpr float kRim = 5;
constexpr float kCountLeft = 90;  // clear of the icon
// The bar spans 40 to 440 and the timer 70 to 410, so both are centred on 240; a change to either
// needs the other adjusted.
constexpr engine::Vec2 kTimerPosition{70, 86};  // centred under the bar
constexpr engine::Vec2 kTimerSize{340, 56};
constexpr float kCountFont = 40;
constexpr float kTimerFont = 34;

// A rounded rectangle under `parent` that takes no taps.
engine::Image& AddShape(engine::Node& parent, std::string name, engine::Color color, float radius) {
  auto& shape = parent.AddChild<engine::Image>(std::move(name));
  shape.color = color;
  shape.cornerRadius = radius;
  shape.raycastTarget = false;
  return shape;
}

engine::Image& AddBar(engine::Node& widget) {
  auto& bar = AddShape(widget, "bar", style::Lilac, kBarHeight / 2);
  bar.Place({0, 0}, {kBarLeft, 0}, {EnergyRecoveryTimerWidget::Size.x - kBarLeft, kBarHeight});
  // The inset shape has its radius reduced by the rim, 35 - 5 = 30, so the border keeps an even
  // thickness round the ends. AddFill uses the same inset and radius to cover the track exactly.
  AddShape(bar, "track", style::Night, kBarHeight / 2 - kRim).Stretch({kRim, kRim}, {-kRim, -kRim});
  return bar;
}

engine::Image& AddFill(engine::Image& bar) {
  auto& fill = AddShape(bar, "fillEnergyImage", style::Teal, kBarHeight / 2 - kRim);
  fill.Stretch({kRim, kRim}, {-kRim, -kRim});
  return fill;
}

engine::Image& AddIcon(engine::Node& widget) {
  auto& icon = widget.AddChild<engine::Image>("icon", engine::Sprite{"Art/Icons/Energy.svg"});
  // The icon is taller than the bar, so its offset is negative: (70 - 100) / 2 = -15, which lets
  // it stand out 15 units above and below.
  icon.Place({0, 0}, {0, (kBarHeight - kIconSize) / 2}, {kIconSize, kIconSize});
  icon.raycastTarget = false;
  return icon;
}

engine::Text& AddCount(engine::Node& widget) {
  auto& count = style::AddLabel(widget, "energyCountText", kCountFont);
  count.Place({0, 0}, {kCountLeft, 0}, {EnergyRecoveryTimerWidget::Size.x - kCountLeft, kBarHeight});
  count.bold = true;
  return count;
}

engine::Image& AddTimerBackground(engine::Node& widget) {
  auto& background = AddShape(widget, "timerBackground", style::Night, kTimerSize.y / 2);
  background.Place({0, 0}, kTimerPosition, kTimerSize);
  return background;
}

}  // namespace

// The order of the members matters here: the fill is added inside the bar, the timer text inside
// its background, and the localized text wraps a label that must already exist.
EnergyRecoveryTimerWidget::EnergyRecoveryTimerWidget(std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : Node(std::move(name)),
      bar(AddBar(*this)),
      fillEnergyImage(AddFill(bar)),
      icon(AddIcon(*this)),
      energyCountText(AddCount(*this)),
      timerBackground(AddTimerBackground(*this)),
      timerText(style::AddLabel(timerBackground, "localizeTimerText", kTimerFont, style::Gold)),
      localizeTimerText(timerText),
      _bus(bus),
      _loop(loop) {
  // The icon over the bar's end, the count over both; the countdown below.
  SetChildOrder({&bar, &icon, &energyCountText, &timerBackground});
  sizeDelta = Size;
  timerText.bold = true;
}

// Call once: each call adds another set of subscriptions.
void EnergyRecoveryTimerWidget::Construct(EnergyRecoveryProvider& recoveryEnergyProvider,
                                          const GameSettings& gameSettings) {
  _recoveryEnergyProvider = &recoveryEnergyProvider;
  _gameSettings = &gameSettings;
  UpdateOn<EnergyCountChangedMessage>();
  UpdateOn<ShowResourcesCount>();
  // Spending is reported for every resource type, so the filter keeps other purchases from
  // redrawing the energy.
  _subscriptions += _bus.Subscribe<ResourceWastedMessage>(
      [](const ResourceWastedMessage& m) { return m.type == ResourceType::Energy; },
      [this](const ResourceWastedMessage&) {
        if (ActiveInHierarchy()) UpdateView();
      });
}

template <class M>
void EnergyRecoveryTimerWidget::UpdateOn() {
  _subscriptions += _bus.Subscribe<M>([this](const M&) {
    // A hidden widget can skip the message because OnEnable redraws it anyway. Without this test a
    // message would start the countdown again after OnDisable had stopped it.
    if (ActiveInHierarchy()) UpdateView();
  });
}

void EnergyRecoveryTimerWidget::UpdateView() {
  ShowWidgetUI();
  const int energy = _recoveryEnergyProvider->EnergyCount();
  const int maximum = _recoveryEnergyProvider->MaxEnergy();
  energyCountText.text = engine::Format("{0}/{1}", energy, maximum);
  // The casts avoid integer division: 3 of 5 gives 0.6, not 0.
  fillEnergyImage.fillAmount = static_cast<float>(energy) / static_cast<float>(maximum);
}

void EnergyRecoveryTimerWidget::ShowWidgetUI() {
  // Redraws can come at any time, so the old ticker is cancelled first; at most one runs, and none
  // once energy is full.
  timerDisposable.Cancel();
  const bool recovering = !_recoveryEnergyProvider->IsFull();
  if (recovering) {
    // Writes the text at once, so that it is not stale until the first tick a second later.
    UpdateTimer();
    timerDisposable = _loop.Every(1.0, [this] { UpdateTimer(); });
  }
  timerBackground.enabled = recovering;
  timerText.active = recovering;
}

void EnergyRecoveryTimerWidget::UpdateTimer() {
  // Energy can fill up between a tick and the next redraw. The provider then reports zero time
  // left, and this check keeps the tick from writing that as a countdown.
  if (_recoveryEnergyProvider->IsFull()) return;
  localizeTimerText.LocalizeWithKeyAndParams(
      TimerKey, std::vector<std::string>{std::to_string(_gameSettings->amountEnergyRestored),
                                         CountdownText(_recoveryEnergyProvider->TimeLeftToResurrection())});
}

std::string EnergyRecoveryTimerWidget::CountdownText(engine::TimeSpan left) {
  // The time left can be negative when the interval is over but the provider's timer has not fired
  // yet; 3 seconds past the end still shows "00:00".
  return left > engine::TimeSpan() ? left.ToMinutesSecondsText() : "00:00";
}
