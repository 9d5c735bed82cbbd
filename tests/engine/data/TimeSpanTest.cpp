/*
 * Checks a signed time span counted in ticks: how it splits into parts, how fractional units are
 * rounded to ticks, and how it is printed as a countdown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/data/TimeSpan.h"

namespace engine {
namespace {

TEST(TimeSpanTest, PartsSplitTheSpanAndCarryItsSign) {
  const TimeSpan span(1, 2, 3, 4);
  EXPECT_EQ(span.Days(), 1);
  EXPECT_EQ(span.Hours(), 2);
  EXPECT_EQ(span.Minutes(), 3);
  EXPECT_EQ(span.Seconds(), 4);
  // 86,400 + 7,200 + 180 + 4 seconds.
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 93'784.0);
  EXPECT_DOUBLE_EQ(span.TotalHours(), 93'784.0 / 3'600.0);

  const TimeSpan back = -TimeSpan::FromSeconds(90);
  // Minus 90 seconds splits into -1 minute and -30 seconds: each part carries the sign.
  EXPECT_EQ(back.Minutes(), -1);
  EXPECT_EQ(back.Seconds(), -30);
  EXPECT_LT(back, TimeSpan());
}

TEST(TimeSpanTest, FromUnitsRoundsToTheNearestTick) {
  // One second is 10,000,000 ticks. A value such as 2.7 has no exact binary form, so the product
  // is rounded, not cut.
  EXPECT_EQ(TimeSpan::FromSeconds(2.7).Ticks(), 27'000'000);
  EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 15'000);
  // With three arguments the constructor starts at hours, with four at days.
  EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan(0, 1, 30));
  EXPECT_EQ(TimeSpan::FromHours(25), TimeSpan(1, 1, 0, 0));
  EXPECT_EQ(TimeSpan::FromDays(-0.5), -TimeSpan(12, 0, 0));
  EXPECT_THROW((void)TimeSpan::FromSeconds(std::nan("")), std::out_of_range);
  EXPECT_THROW((void)TimeSpan::FromDays(1e300), std::out_of_range);
}

TEST(TimeSpanTest, CountdownTexts) {
  struct Case {
    TimeSpan span;
    std::string countdown;       // total hours, minutes, seconds
    std::string minutesSeconds;  // minutes within the hour, seconds
  };
  // Countdown hours are totals and do not wrap, so three days print as 72, while the short text
  // drops whole hours. Fractions are cut: 9.9 seconds show as 09. A negative span keeps its sign
  // on each nonzero part of the countdown but loses it in the short text.
  for (const Case& c :
       {Case{TimeSpan(), "00:00:00", "00:00"}, Case{TimeSpan(0, 0, 59), "00:00:59", "00:59"},
        Case{TimeSpan(23, 59, 59), "23:59:59", "59:59"}, Case{TimeSpan(26, 3, 4), "26:03:04", "03:04"},
        Case{TimeSpan(3, 0, 0, 0), "72:00:00", "00:00"}, Case{TimeSpan::FromSeconds(9.9), "00:00:09", "00:09"},
        Case{-TimeSpan(0, 1, 30), "00:-01:-30", "01:30"}}) {
    EXPECT_EQ(c.span.ToCountdownText(), c.countdown) << c.span.Ticks();
    EXPECT_EQ(c.span.ToMinutesSecondsText(), c.minutesSeconds) << c.span.Ticks();
  }
}

}  // namespace
}  // namespace engine
