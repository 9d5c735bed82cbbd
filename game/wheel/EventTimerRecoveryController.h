#pragma once
// The wheel event's repeating period. The end of the current period is kept in the save
// ("next_event_time") and followed on the server clock by one one-shot timer; when the period
// ends, the next one starts from that moment and EventTimerUpdateRequest announces it
// (RouletteDataProvider counts the cycle and empties the event bar). A load that finds the
// period over starts a new one at once, so periods missed while away count as one; a new player
// starts their first period the same way.
//
// The timer runs on the frame loop, which stands still while the game is suspended, so it is set
// again whenever the server clock is corrected (the clock is fetched again on every focus change):
// a period that ended during the suspension ends then, once.

#include <optional>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/data/DateTime.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "game/core/TypedStorage.h"
#include "game/wheel/RouletteSettings.h"

class EventTimerRecoveryController {
 public:
  static constexpr const char* NextEventTimeKey = "next_event_time";

  // Reads the save on LoadSavesReques.
  EventTimerRecoveryController(RouletteSettings& rouletteSettings, engine::Bus& bus, engine::FrameLoop& loop);

  // The server time has reached the end of the period.
  bool IsTimerEnded() const;
  // Starts a period from now: stores its end, sets the timer and publishes EventTimerUpdateRequest.
  void UpdateEventTimer();
  // Sets the timer for the end of the period, unless it is set.
  void StartTimer();
  // The end of the current period; the default date-time until the save is read.
  engine::DateTime GetNextEventTime() const { return nextEventTime; }

 private:
  void Initialize();
  // The stored end of the period; none when absent or unreadable (logged).
  std::optional<engine::DateTime> ReadNextEventTime() const;
  void OnServerTimeCorrected();

  RouletteSettings& _rouletteSettings;
  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  StringStorage<std::string> storageEventTime;
  engine::DisposableBag disposables;
  engine::DateTime nextEventTime;
  engine::TimerHandle _timer;
  bool _initialized = false;
};
