/*
 * Converts fractional units to whole ticks and formats spans as clock text.
 */
#include "engine/data/TimeSpan.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/data/Format.h"

namespace engine {

TimeSpan TimeSpan::FromUnits(double value, std::int64_t ticksPerUnit) {
  const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
  // 2^63 is exactly representable, so this also rejects NaN and infinities.
  constexpr double limit = 9223372036854775808.0;
  // Exactly -2^63 is refused too, although it would fit in 64 bits.
  if (!(ticks > -limit && ticks < limit)) throw std::out_of_range("TimeSpan overflow");
  return TimeSpan(static_cast<std::int64_t>(ticks));
}

std::string TimeSpan::ToCountdownText() const {
  return Format("{0:D2}:{1:D2}:{2:D2}", _ticks / TicksPerHour, Minutes(), Seconds());
}

std::string TimeSpan::ToMinutesSecondsText() const {
  // Whole hours are dropped: 26:03:04 gives "03:04".
  return Format("{0:D2}:{1:D2}", std::abs(Minutes()), std::abs(Seconds()));
}

}  // namespace engine
