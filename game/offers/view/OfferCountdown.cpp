/*
 * Drives a text from a one-second timer. Each update works out the time left from the end and the
 * current time instead of counting down, so late ticks add no error.
 */
#include "game/offers/view/OfferCountdown.h"

#include <utility>

#include "engine/data/TimeSpan.h"
#include "game/core/DataTimeLoader.h"

OfferCountdown::OfferCountdown(engine::FrameLoop& loop, engine::Node& text, SetText setText,
                               std::function<void()> onEnded)
    : _loop(loop), _text(text), _setText(std::move(setText)), _onEnded(std::move(onEnded)) {}

void OfferCountdown::Start(engine::DateTime end) {
  _tick.Cancel();
  _end = end;
  _text.active = true;
  // The timer is set before the first update, so that an update finding the window over can cancel
  // it.
  _tick = _loop.Every(1.0, [this] { Update(); });
  Update();
}

void OfferCountdown::Update() {
  const std::optional<std::string> left = RemainingText(_end, DataTimeLoader::CurrentTime());
  if (!left) {
    _tick.Cancel();
    _text.active = false;
    if (_onEnded) _onEnded();  // last: it may start this countdown again
    return;
  }
  _setText(*left);
}

std::optional<std::string> OfferCountdown::RemainingText(engine::DateTime end, engine::DateTime now) {
  const engine::TimeSpan left = end - now;
  // Exactly zero left already counts as over, so 00:00:00 is not shown for it.
  if (left <= engine::TimeSpan()) return std::nullopt;
  return left.ToCountdownText();
}
