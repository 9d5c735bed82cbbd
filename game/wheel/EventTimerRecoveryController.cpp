/*
 * Keeps one stored end time and one timer in step. Loading the save either resumes the stored
 * period or starts a new one, the timer's callback starts the one after it, and a clock correction
 * sets the timer again for the same end. Only UpdateEventTimer writes the end to the save.
 */
#include "game/wheel/EventTimerRecoveryController.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/core/CoreMessages.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/StartupMessages.h"
#include "game/wheel/WheelMessages.h"

EventTimerRecoveryController::EventTimerRecoveryController(RouletteSettings& rouletteSettings, engine::Bus& bus,
                                                           engine::FrameLoop& loop)
    : _rouletteSettings(rouletteSettings), _bus(bus), _loop(loop), storageEventTime(bus, "") {
  disposables += bus.Subscribe<LoadSavesReques>([this](const LoadSavesReques&) { Initialize(); });
  disposables += bus.Subscribe<DateTimeLoaderMessage>([this](const DateTimeLoaderMessage& m) {
    if (m.isSucces) OnServerTimeCorrected();
  });
}

bool EventTimerRecoveryController::IsTimerEnded() const { return DataTimeLoader::CurrentTime() >= nextEventTime; }

void EventTimerRecoveryController::UpdateEventTimer() {
  // Counted from now, not from the old end: a 3600 second period that ended at 10:00 but is
  // noticed at 10:20 is followed by one ending at 11:20.
  nextEventTime = DataTimeLoader::CurrentTime().AddSeconds(_rouletteSettings.updateEventTime);
  storageEventTime.Set(NextEventTimeKey, nextEventTime.ToStoredText());
  StartTimer();
  // Published last, so a subscriber that asks for the end time gets the new one.
  _bus.Publish(EventTimerUpdateRequest{});
}

void EventTimerRecoveryController::StartTimer() {
  if (_timer.Active()) return;
  // An end already in the past gives a delay of 0 instead of a negative one.
  const double seconds = std::max(0.0, (nextEventTime - DataTimeLoader::CurrentTime()).TotalSeconds());
  // A one-shot timer is inactive from the moment it fires, so the period it starts sets the next.
  _timer = _loop.After(seconds, [this] { UpdateEventTimer(); });
}

void EventTimerRecoveryController::Initialize() {
  _initialized = true;
  if (const std::optional<engine::DateTime> stored = ReadNextEventTime()) {
    nextEventTime = *stored;
    if (!IsTimerEnded()) {
      StartTimer();
      return;
    }
  }
  UpdateEventTimer();
}

std::optional<engine::DateTime> EventTimerRecoveryController::ReadNextEventTime() const {
  const std::string stored = storageEventTime.Get(NextEventTimeKey);
  if (stored.empty()) return std::nullopt;
  const std::optional<engine::DateTime> parsed = engine::DateTime::ParseStored(stored);
  if (!parsed) {
    engine::Log::Warning("Unreadable " + std::string(NextEventTimeKey) + " \"" + stored +
                         "\" in the save: a new event period starts");
  }
  return parsed;
}

void EventTimerRecoveryController::OnServerTimeCorrected() {
  if (!_initialized) return;  // the first time comes before the save, which Initialize reads
  // StartTimer does nothing while a timer is active, so without this the delay worked out from the
  // old clock would stay.
  _timer.Cancel();
  StartTimer();
}
