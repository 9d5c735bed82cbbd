#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace engine {

// A signed duration in ticks of 100 ns. The parts (Days, Hours, ...) carry the sign of the span,
// so -90 s has Minutes() == -1 and Seconds() == -30.
class TimeSpan {
 public:
  static constexpr std::int64_t TicksPerMillisecond = 10'000;
  static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
  static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
  constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}
  constexpr TimeSpan(int days, int hours, int minutes, int seconds)
      : _ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

  // Rounded to the nearest tick; throws std::out_of_range for NaN or a span beyond the tick range.
  static TimeSpan FromDays(double days) { return FromUnits(days, TicksPerDay); }
  static TimeSpan FromHours(double hours) { return FromUnits(hours, TicksPerHour); }
  static TimeSpan FromMinutes(double minutes) { return FromUnits(minutes, TicksPerMinute); }
  static TimeSpan FromSeconds(double seconds) { return FromUnits(seconds, TicksPerSecond); }
  static TimeSpan FromMilliseconds(double milliseconds) { return FromUnits(milliseconds, TicksPerMillisecond); }

  constexpr std::int64_t Ticks() const { return _ticks; }
  constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

  constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

  // "{0:D2}:{1:D2}:{2:D2}" with the whole hours in all (days included: 26:03:04), Minutes() and
  // Seconds().
  std::string ToCountdownText() const;
  // "mm\:ss": minutes within the hour and seconds, without a sign.
  std::string ToMinutesSecondsText() const;

  constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
  constexpr TimeSpan& operator+=(TimeSpan other) {
    _ticks += other._ticks;
    return *this;
  }
  constexpr TimeSpan& operator-=(TimeSpan other) {
    _ticks -= other._ticks;
    return *this;
  }
  friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return a += b; }
  friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return a -= b; }
  friend constexpr auto operator<=>(const TimeSpan&, const TimeSpan&) = default;

 private:
  static TimeSpan FromUnits(double value, std::int64_t ticksPerUnit);

  std::int64_t _ticks = 0;
};

}  // namespace engine
