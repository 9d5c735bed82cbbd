/*
 * Shows the time left in the period as a localized line. Enabling the widget draws it and starts a
 * one-second tick, and each tick reads the controller's end time again and formats its distance
 * from the current time. Construct has to come before OnEnable, because ShowTimer uses the
 * controller pointer.
 */
#include "game/wheel/EventTimerRecoveryWidget.h"

#include <utility>

#include "game/core/DataTimeLoader.h"
#include "game/screens/Style.h"
#include "game/wheel/WheelMessages.h"

namespace {

constexpr engine::Vec2 kPlateSize{520, 96};
constexpr engine::TimeSpan kOneHour{1, 0, 0};

}  // namespace

EventTimerRecoveryWidget::EventTimerRecoveryWidget(std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : Node(std::move(name)),
      background(style::AddPanel(*this, "background")),
      localizeTimerText(style::AddLabel(*this, "localizeTimerText", style::BodyFont, style::Gold)),
      _bus(bus),
      _loop(loop) {
  sizeDelta = kPlateSize;
  background.Stretch();
  background.raycastTarget = false;  // a plate to read, not to tap
  localizeTimerText.active = false;  // until there is a time to show
  _localizedTimer.SetLocalizationKey(TimerKey);
  SetChildOrder({&background, &localizeTimerText});
}

void EventTimerRecoveryWidget::Construct(EventTimerRecoveryController& eventTimerRecoveryController) {
  _eventTimerRecoveryController = &eventTimerRecoveryController;
}

void EventTimerRecoveryWidget::OnEnable() {
  ShowTimer();
  _periodStarted = _bus.Subscribe<EventTimerUpdateRequest>([this](const EventTimerUpdateRequest&) { ShowTimer(); });
}

void EventTimerRecoveryWidget::OnDisable() {
  timerDisposable.Cancel();
  _periodStarted.Dispose();
}

void EventTimerRecoveryWidget::ShowTimer() {
  // A new period calls this while the previous tick still runs; cancelling first keeps a single
  // tick, counted from this moment.
  timerDisposable.Cancel();
  UpdateTimer(_eventTimerRecoveryController->GetNextEventTime());
  timerDisposable = _loop.Every(1.0, [this] { UpdateTimer(_eventTimerRecoveryController->GetNextEventTime()); });
}

void EventTimerRecoveryWidget::UpdateTimer(engine::DateTime end) {
  localizeTimerText.active = true;
  _localizedTimer.SetParams({{GetFormat(end - DataTimeLoader::CurrentTime())}});
}

std::string EventTimerRecoveryWidget::GetFormat(engine::TimeSpan remaining) {
  // Tested first, so a negative remainder shows as zero and never reaches the formats below. 59
  // minutes 5 seconds gives "59:05", while exactly one hour already takes the long form,
  // "01:00:00".
  if (remaining <= engine::TimeSpan()) return engine::TimeSpan().ToCountdownText();
  if (remaining < kOneHour) return remaining.ToMinutesSecondsText();
  return remaining.ToCountdownText();
}
