#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/TimeSpan.h"

namespace engine {

// A UTC instant in ticks of 100 ns since 0001-01-01 00:00:00. The default value is that minimum,
// which the game treats as "no time yet".
//
// Patterns use the familiar letters: yyyy, MM/M, dd/d, HH/H (24 h), hh/h (12 h), mm/m, ss/s and
// tt (AM/PM). Doubled letters are two digits; a single letter writes no padding and reads one or
// two digits. Any other character is literal; a backslash makes the next character literal.
class DateTime {
 public:
  static constexpr std::string_view SortablePattern = "yyyy-MM-dd HH:mm:ss";
  static constexpr std::string_view DisplayPattern = "dd.MM.yyyy HH:mm:ss";

  constexpr DateTime() = default;
  // Throws std::out_of_range for a field out of range (month 13, 30 February, hour 24, ...).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  static DateTime FromTicks(std::int64_t ticks);  // throws std::out_of_range
  static DateTime FromTimePoint(std::chrono::system_clock::time_point time);
  static constexpr DateTime MinValue() { return DateTime(); }
  static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }

  constexpr std::int64_t Ticks() const { return _ticks; }
  constexpr bool IsDefault() const { return _ticks == 0; }
  std::chrono::system_clock::time_point ToTimePoint() const;

  int Year() const;
  int Month() const;
  int Day() const;
  constexpr int Hour() const { return TimeOfDay().Hours(); }
  constexpr int Minute() const { return TimeOfDay().Minutes(); }
  constexpr int Second() const { return TimeOfDay().Seconds(); }
  constexpr int Millisecond() const { return TimeOfDay().Milliseconds(); }
  constexpr DateTime Date() const { return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay); }
  constexpr TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

  // All throw std::out_of_range when the result leaves years 1 to 9999.
  DateTime Add(TimeSpan span) const;
  DateTime AddTicks(std::int64_t ticks) const { return Add(TimeSpan(ticks)); }
  DateTime AddMilliseconds(double milliseconds) const { return Add(TimeSpan::FromMilliseconds(milliseconds)); }
  DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
  DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
  DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
  DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }

  DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
  DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }
  friend DateTime operator+(DateTime time, TimeSpan span) { return time += span; }
  friend DateTime operator-(DateTime time, TimeSpan span) { return time -= span; }
  friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a._ticks - b._ticks); }
  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

  // Throws std::invalid_argument for a pattern letter run it does not know ("yy", "MMM", ...).
  std::string ToString(std::string_view pattern = SortablePattern) const;
  // The text must match the pattern exactly; anything else (another layout, trailing text,
  // month 13, 29 February of a common year) gives nullopt.
  static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern = SortablePattern);

  // Stored deadlines: always written in SortablePattern (seconds precision). The reader also
  // accepts the general forms the game wrote with a device's culture, tried in this order:
  //   yyyy-MM-dd HH:mm:ss, yyyy-MM-ddTHH:mm:ss with an optional Z (ISO),
  //   d.M.yyyy H:mm:ss (Russian and other day.month cultures), yyyy/M/d H:mm:ss (East Asian),
  //   M/d/yyyy h:mm:ss tt (US English, AM/PM), M/d/yyyy H:mm:ss (invariant),
  //   d/M/yyyy H:mm:ss (UK).
  // So a slash date with AM/PM is month first; without AM/PM it is month first too (the invariant
  // form, what the runtime falls back to) unless the first number cannot be a month, and then day
  // first (UK): 01/02/2024 is 2 January, 13/02/2024 is 13 February. Surrounding white space and
  // the no-break spaces some cultures put before AM/PM are accepted. Empty or unreadable: nullopt.
  std::string ToStoredText() const { return ToString(SortablePattern); }
  static std::optional<DateTime> ParseStored(std::string_view text);

 private:
  static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  constexpr explicit DateTime(std::int64_t ticks) : _ticks(ticks) {}

  std::int64_t _ticks = 0;
};

}  // namespace engine
