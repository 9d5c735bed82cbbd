/*
 * Checks both directions of the calendar helpers: ParseDay takes a strict year-month-day text to
 * midnight UTC of that day, or to an empty result, and FormatDay writes the day a time falls in.
 */
#include "tools/sim/Calendar.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

TEST(Calendar, ADayIsItsMidnightUtc) {
  ASSERT_TRUE(sim::ParseDay("2026-12-25"));
  EXPECT_EQ(sim::ParseDay("2026-12-25")->time_since_epoch(), 1'798'156'800s);
  EXPECT_EQ(sim::ParseDay("1970-01-01")->time_since_epoch(), 0s);
  EXPECT_TRUE(sim::ParseDay("2024-02-29"));
}

TEST(Calendar, AnythingButADayIsRefused) {
  for (const char* text : {"", "2025-02-29", "2026-13-01", "2026-00-10", "2026-12-32", "2026-1-05", "2026-12-25x",
                           " 026-12-25", "+026-12-25", "2026/12/25", "25.12.2026"}) {
    EXPECT_FALSE(sim::ParseDay(text)) << text;
  }
}

TEST(Calendar, ATimeIsWrittenAsItsDay) {
  EXPECT_EQ(sim::FormatDay(*sim::ParseDay("2026-03-07")), "2026-03-07");
  EXPECT_EQ(sim::FormatDay(*sim::ParseDay("2026-03-07") + 23h + 59min), "2026-03-07");
  // One second before midnight belongs to the 6th: times round down to their day.
  EXPECT_EQ(sim::FormatDay(*sim::ParseDay("2026-03-07") - 1s), "2026-03-06");
}

}  // namespace
