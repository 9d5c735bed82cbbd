/*
 * Turns a day's text into midnight UTC and a time back into its day's text, so FormatDay gives
 * back what ParseDay accepted.
 */
#include "tools/sim/Calendar.h"

#include <cstdio>

namespace sim {

std::optional<SimulatedTime> ParseDay(std::string_view text) {
  if (text.size() != 10) return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 4 || i == 7;
    // Checking the shape first means the conversion below meets nothing but digits.
    if (dash ? text[i] != '-' : text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  const auto number = [text](std::size_t from, std::size_t count) {
    int value = 0;
    for (const char digit : text.substr(from, count)) value = value * 10 + (digit - '0');
    return value;
  };
  const std::chrono::year_month_day date{std::chrono::year(number(0, 4)),
                                         std::chrono::month(static_cast<unsigned>(number(5, 2))),
                                         std::chrono::day(static_cast<unsigned>(number(8, 2)))};
  // Refuses dates of the right shape that do not exist, such as 2027-02-30.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date);
}

std::string FormatDay(SimulatedTime time) {
  // floor rounds towards the earlier day, also for times before 1970, where a plain cast would
  // round up.
  const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(time)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace sim
