#pragma once
// The countdown to the end of the wheel event's period, a small plate for the wheel screen:
//
//   <name>
//     background          the plate
//     localizeTimerText   "Event ends in 27:59:59": total hours, so a period longer than a day
//                         reads right; minutes and seconds alone in the last hour; 00:00:00 once
//                         the period is over, until the next one starts
//
// The screen that holds it injects the controller (Construct) and calls OnEnable and OnDisable as
// it shows and hides; only an enabled widget ticks.

#include <string>

#include "engine/bus/Bus.h"
#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/screens/LocalizedText.h"
#include "game/wheel/EventTimerRecoveryController.h"

class EventTimerRecoveryWidget : public engine::Node {
 public:
  static constexpr const char* TimerKey = "WheelEvent.Timer";  // "{0}" is the countdown

  EventTimerRecoveryWidget(std::string name, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(EventTimerRecoveryController& eventTimerRecoveryController);

  // Shows the countdown and ticks it every second, following each new period at once.
  void OnEnable();
  // Stops the tick.
  void OnDisable();

  void ShowTimer();
  void UpdateTimer(engine::DateTime end);
  // The countdown for `remaining` time: "{0:D2}:{1:D2}:{2:D2}" with the total hours, "{0:D2}:{1:D2}"
  // with minutes and seconds under an hour, "00:00:00" at or past the end.
  static std::string GetFormat(engine::TimeSpan remaining);

  engine::Image& background;
  engine::Text& localizeTimerText;

 private:
  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  EventTimerRecoveryController* _eventTimerRecoveryController = nullptr;
  LocalizedText _localizedTimer{localizeTimerText};
  engine::TimerHandle timerDisposable;
  engine::Subscription _periodStarted;
};
