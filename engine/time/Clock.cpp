// The real and the manual clock.
#include "engine/time/Clock.h"

#include <chrono>
#include <stdexcept>

namespace engine {

// Counts from the steady clock's own epoch, so changes to the system time don't affect it.
double RealClock::Now() const {
  using Seconds = std::chrono::duration<double>;
  return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void ManualClock::Advance(double seconds) {
  // Checked before the addition, so a refused step leaves the time unchanged; zero is accepted.
  if (seconds < 0) throw std::invalid_argument("ManualClock cannot move backwards");
  now_ += seconds;
}

void ManualClock::AdvanceTo(double time) {
  // The current time itself is accepted and changes nothing.
  if (time < now_) throw std::invalid_argument("ManualClock cannot move backwards");
  now_ = time;
}

}  // namespace engine
