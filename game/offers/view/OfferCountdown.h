#pragma once
// The countdown of an offer's window on the server clock: the time left as "hh:mm:ss" in whole
// hours (a day reads 24:00:00), shown at once and again every second. Once the window has ended
// (no time left, as OffersController::IsOfferActive counts it) the text is hidden and `onEnded`
// runs, if given.
//
//   OfferCountdown countdown(loop, countdownText, [&](const std::string& left) { ... });
//   countdown.Start(offersController.GetEndDateTime(OfferContentType::WelcomeOffer));

#include <functional>
#include <optional>
#include <string>

#include "engine/data/DateTime.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "engine/ui/Node.h"

class OfferCountdown {
 public:
  using SetText = std::function<void(const std::string&)>;

  // `text` is the node shown and hidden; `setText` writes the time left into it.
  OfferCountdown(engine::FrameLoop& loop, engine::Node& text, SetText setText, std::function<void()> onEnded = {});
  OfferCountdown(const OfferCountdown&) = delete;
  OfferCountdown& operator=(const OfferCountdown&) = delete;

  // Stops a running countdown first.
  void Start(engine::DateTime end);
  void Stop() { _tick.Cancel(); }
  bool IsRunning() const { return _tick.Active(); }

  // The time left until `end`, or nothing once it is over.
  static std::optional<std::string> RemainingText(engine::DateTime end, engine::DateTime now);

 private:
  void Update();

  engine::FrameLoop& _loop;
  engine::Node& _text;
  SetText _setText;
  std::function<void()> _onEnded;
  engine::DateTime _end;
  engine::TimerHandle _tick;
};
