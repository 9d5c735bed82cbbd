/*
 * Checks reading, writing and calculating with DateTime, which counts ticks from the start of year
 * 1. Two tables of texts drive the parsers: ParseExact takes one strict layout, while ParseStored
 * also takes several regional ones, and both answer unreadable text with nullopt. Fields out of
 * range, unsupported patterns and results beyond years 1 to 9999 throw instead. Stored text must
 * read back as the same value through either parser, though it holds whole seconds only.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/data/DateTime.h"

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// DateTime. The ticks are printed too, because two values that differ by less than a second would
// otherwise look the same in a failure.
void PrintTo(const DateTime& time, std::ostream* out) {
  *out << time.ToString("yyyy-MM-dd HH:mm:ss") << " (" << time.Ticks() << " ticks)";
}

namespace {

// A text and the value it must give; nullopt means that the text must be refused.
struct ParseCase {
  std::string text;
  std::optional<DateTime> expected;
};

// Lets GoogleTest show the text of a failing case in quotes, which makes stray spaces visible.
std::ostream& operator<<(std::ostream& out, const ParseCase& c) { return out << '"' << c.text << '"'; }

class ParseExactTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseExactTest, AcceptsOnlyTheSortableLayout) {
  EXPECT_EQ(DateTime::ParseExact(GetParam().text), GetParam().expected);
}

// The first four rows are accepted, including a leap day and both ends of the range. The others
// vary the layout or leave the calendar or the clock: a T or Z, extra spaces, missing digits, 29
// February in 2023, month 13, year 0, hour 24, second 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseExactTest,
    testing::Values(ParseCase{"2024-01-31 23:59:59", DateTime(2024, 1, 31, 23, 59, 59)},
                    ParseCase{"2024-02-29 00:00:00", DateTime(2024, 2, 29)},
                    ParseCase{"0001-01-01 00:00:00", DateTime()},
                    ParseCase{"9999-12-31 23:59:59", DateTime(9999, 12, 31, 23, 59, 59)},
                    ParseCase{"2024-01-31T23:59:59", std::nullopt}, ParseCase{"2024-01-31 23:59:59Z", std::nullopt},
                    ParseCase{"2024-01-31 23:59:59 ", std::nullopt}, ParseCase{" 2024-01-31 23:59:59", std::nullopt},
                    ParseCase{"2024-01-31  23:59:59", std::nullopt}, ParseCase{"2024-1-31 23:59:59", std::nullopt},
                    ParseCase{"2024-01-31 23:59:5", std::nullopt}, ParseCase{"2024-01-31", std::nullopt},
                    ParseCase{"31.01.2024 23:59:59", std::nullopt}, ParseCase{"2023-02-29 12:00:00", std::nullopt},
                    ParseCase{"2024-02-30 00:00:00", std::nullopt}, ParseCase{"2024-13-01 00:00:00", std::nullopt},
                    ParseCase{"2024-00-10 00:00:00", std::nullopt}, ParseCase{"2024-04-31 00:00:00", std::nullopt},
                    ParseCase{"0000-01-01 00:00:00", std::nullopt}, ParseCase{"2024-01-31 24:00:00", std::nullopt},
                    ParseCase{"2024-01-31 23:60:00", std::nullopt}, ParseCase{"2024-01-31 23:59:60", std::nullopt},
                    ParseCase{"", std::nullopt}));

class ParseStoredTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseStoredTest, ReadsOurFormAndTheCultureForms) {
  EXPECT_EQ(DateTime::ParseStored(GetParam().text), GetParam().expected);
}

// The separators decide the order of the fields. Dots mean day first, so 05.03.2024 is 5 March.
// Slashes mean month first, so 03/05/2024 is 5 March as well, but 31/01/2024 falls back to day
// first, and 13/13/2024 fits neither. With AM or PM the hour must be 1 to 12, so 13 PM and 0 AM
// are refused. U+202F is a narrow no-break space, accepted before PM like a plain one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseStoredTest,
    testing::Values(
        // The form we write, and ISO.
        ParseCase{"2024-01-31 23:59:59", DateTime(2024, 1, 31, 23, 59, 59)},
        ParseCase{"2024-01-31T23:59:59", DateTime(2024, 1, 31, 23, 59, 59)},
        ParseCase{"2024-01-31T23:59:59Z", DateTime(2024, 1, 31, 23, 59, 59)},
        ParseCase{"  2024-01-31 23:59:59\n", DateTime(2024, 1, 31, 23, 59, 59)},
        // Russian, with and without the leading zero of the hour.
        ParseCase{"31.01.2024 23:59:59", DateTime(2024, 1, 31, 23, 59, 59)},
        ParseCase{"05.03.2024 7:08:09", DateTime(2024, 3, 5, 7, 8, 9)},
        ParseCase{"05.03.2024 07:08:09", DateTime(2024, 3, 5, 7, 8, 9)},
        // US English: AM/PM means month first; 12 AM is midnight and 12 PM is noon.
        ParseCase{"3/5/2024 7:08:09 PM", DateTime(2024, 3, 5, 19, 8, 9)},
        ParseCase{"3/5/2024 7:08:09 am", DateTime(2024, 3, 5, 7, 8, 9)},
        ParseCase{"12/31/2024 12:00:00 AM", DateTime(2024, 12, 31, 0, 0, 0)},
        ParseCase{"12/31/2024 12:30:00 PM", DateTime(2024, 12, 31, 12, 30, 0)},
        ParseCase{"3/5/2024 7:08:09\u202FPM", DateTime(2024, 3, 5, 19, 8, 9)},
        ParseCase{"3/5/2024 13:08:09 PM", std::nullopt}, ParseCase{"3/5/2024 0:08:09 AM", std::nullopt},
        // Slashes without AM/PM: month first (invariant) unless the first number cannot be a month (UK).
        ParseCase{"03/05/2024 19:08:09", DateTime(2024, 3, 5, 19, 8, 9)},
        ParseCase{"01/31/2024 23:59:59", DateTime(2024, 1, 31, 23, 59, 59)},
        ParseCase{"31/01/2024 23:59:59", DateTime(2024, 1, 31, 23, 59, 59)},
        ParseCase{"13/13/2024 10:00:00", std::nullopt}, ParseCase{"2024/3/5 7:08:09", DateTime(2024, 3, 5, 7, 8, 9)},
        // Calendar checks hold in every form.
        ParseCase{"29.02.2024 10:00:00", DateTime(2024, 2, 29, 10, 0, 0)},
        ParseCase{"29.02.2023 10:00:00", std::nullopt}, ParseCase{"2/30/2024 10:00:00 AM", std::nullopt},
        ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt}, ParseCase{"tomorrow", std::nullopt},
        ParseCase{"2024-01-31", std::nullopt}, ParseCase{"2024-01-31 23:59:59 extra", std::nullopt}));

TEST(DateTimeTest, StoredTextIsTheSortableFormAndReadsBack) {
  // These values have no fraction of a second, so the round trip must give back exactly the same
  // ticks.
  for (const DateTime time : {DateTime(), DateTime(2024, 2, 29, 0, 0, 1), DateTime(2024, 12, 31, 23, 59, 59),
                              DateTime(9999, 12, 31, 23, 59, 59)}) {
    const std::string text = time.ToStoredText();
    EXPECT_EQ(text, time.ToString(DateTime::SortablePattern));
    EXPECT_EQ(DateTime::ParseStored(text), time) << text;
    EXPECT_EQ(DateTime::ParseExact(text), time) << text;
  }
}

TEST(DateTimeTest, StoredTextKeepsWholeSeconds) {
  const DateTime time = DateTime(2024, 5, 6, 7, 8, 9).AddMilliseconds(999);
  // The 999 ms are cut off, not rounded up to 10 seconds.
  EXPECT_EQ(time.ToStoredText(), "2024-05-06 07:08:09");
}

TEST(DateTimeTest, WritesPatterns) {
  const DateTime afternoon(2024, 2, 1, 13, 5, 9);
  EXPECT_EQ(afternoon.ToString(DateTime::DisplayPattern), "01.02.2024 13:05:09");
  EXPECT_EQ(afternoon.ToString(), "2024-02-01 13:05:09");
  EXPECT_EQ(afternoon.ToString("M/d/yyyy h:mm:ss tt"), "2/1/2024 1:05:09 PM");
  EXPECT_EQ(DateTime(2024, 2, 1).ToString("M/d/yyyy h:mm:ss tt"), "2/1/2024 12:00:00 AM");
  // The backslash makes the T a literal character, and the year is padded to four digits.
  EXPECT_EQ(DateTime(7, 1, 1).ToString("yyyy-MM-dd\\THH:mm"), "0007-01-01T00:00");
  // A two-digit year and a month name are not supported. They throw rather than being written as
  // they stand.
  EXPECT_THROW((void)afternoon.ToString("yy-MM-dd"), std::invalid_argument);
  EXPECT_THROW((void)afternoon.ToString("d MMM yyyy"), std::invalid_argument);
}

TEST(DateTimeTest, FieldsAndTicksFollowTheCalendar) {
  const DateTime time(2024, 2, 29, 13, 14, 15);
  EXPECT_EQ(time.Year(), 2024);
  EXPECT_EQ(time.Month(), 2);
  EXPECT_EQ(time.Day(), 29);
  EXPECT_EQ(time.Hour(), 13);
  EXPECT_EQ(time.Minute(), 14);
  EXPECT_EQ(time.Second(), 15);
  EXPECT_EQ(time.Date(), DateTime(2024, 2, 29));
  EXPECT_EQ(time.TimeOfDay(), TimeSpan(13, 14, 15));
  // The well-known tick count of the Unix epoch.
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
  EXPECT_TRUE(DateTime().IsDefault());
  EXPECT_EQ(DateTime(), DateTime::MinValue());
  // One second past the start is already not the default; the time of day counts as well as the
  // date.
  EXPECT_FALSE(DateTime(1, 1, 1, 0, 0, 1).IsDefault());
  EXPECT_EQ(DateTime::MaxValue().ToStoredText(), "9999-12-31 23:59:59");
}

TEST(DateTimeTest, RejectsFieldsOutOfRange) {
  // Holds plain integers, since a DateTime with these values cannot be built.
  struct Fields {
    int year, month, day, hour, minute, second;
  };
  // Day 257 would wrap to 1 if the calendar type's byte were trusted.
  for (const Fields& f : {Fields{2023, 2, 29, 0, 0, 0}, Fields{2024, 13, 1, 0, 0, 0}, Fields{2024, 1, 0, 0, 0, 0},
                          Fields{2024, 1, 257, 0, 0, 0}, Fields{2024, -1, 1, 0, 0, 0}, Fields{0, 1, 1, 0, 0, 0},
                          Fields{10000, 1, 1, 0, 0, 0}, Fields{2024, 1, 1, 24, 0, 0}, Fields{2024, 1, 1, 0, 60, 0},
                          Fields{2024, 1, 1, 0, 0, -1}}) {
    EXPECT_THROW(DateTime(f.year, f.month, f.day, f.hour, f.minute, f.second), std::out_of_range)
        << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":" << f.second;
  }
}

TEST(DateTimeTest, ArithmeticCrossesDaysMonthsAndYears) {
  // A start, a span and the end it leads to; the loop checks each row in three ways, so that
  // addition, subtraction and difference agree with one another.
  struct Step {
    DateTime start;
    TimeSpan delta;
    DateTime expected;
  };
  // The rows cross the end of a month, 28 February in a leap year and in a common one, and New
  // Year, and one goes backwards with a negative span. 2024 is a leap year, so 366 days from its
  // first day reach 1 January 2025.
  for (const Step& s : {Step{DateTime(2024, 1, 31, 23, 59, 59), TimeSpan::FromSeconds(1), DateTime(2024, 2, 1)},
                        Step{DateTime(2024, 2, 28), TimeSpan::FromDays(1), DateTime(2024, 2, 29)},
                        Step{DateTime(2023, 2, 28), TimeSpan::FromDays(1), DateTime(2023, 3, 1)},
                        Step{DateTime(2023, 12, 31, 23), TimeSpan::FromHours(2), DateTime(2024, 1, 1, 1)},
                        Step{DateTime(2024, 3, 1), TimeSpan::FromSeconds(-1), DateTime(2024, 2, 29, 23, 59, 59)},
                        Step{DateTime(2024, 1, 1), TimeSpan::FromDays(366), DateTime(2025, 1, 1)}}) {
    EXPECT_EQ(s.start + s.delta, s.expected);
    EXPECT_EQ(s.expected - s.delta, s.start);
    EXPECT_EQ(s.expected - s.start, s.delta);
  }
  EXPECT_EQ(DateTime(2024, 1, 31, 23, 59, 59).AddSeconds(1), DateTime(2024, 2, 1));
  // Fractions count: half a day adds 12 hours.
  EXPECT_EQ(DateTime(2024, 1, 1).AddDays(1.5), DateTime(2024, 1, 2, 12, 0, 0));
  EXPECT_EQ(DateTime(2024, 1, 1).AddMinutes(90).AddHours(1), DateTime(2024, 1, 1, 2, 30, 0));
  EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 1, 0, 0, 1));
  EXPECT_GT(DateTime(2025, 1, 1), DateTime(2024, 12, 31, 23, 59, 59));
  EXPECT_DOUBLE_EQ((DateTime(2024, 1, 2) - DateTime(2024, 1, 1)).TotalSeconds(), 86'400.0);
}

TEST(DateTimeTest, ArithmeticBeyondTheRangeThrows) {
  EXPECT_THROW((void)DateTime().AddSeconds(-1), std::out_of_range);
  // MaxValue is the very last tick, not just the last whole second, so a single tick more is out
  // of range.
  EXPECT_THROW((void)DateTime::MaxValue().AddTicks(1), std::out_of_range);
  EXPECT_THROW((void)DateTime::FromTicks(-1), std::out_of_range);
}

TEST(DateTimeTest, ConvertsToAndFromTheSystemClock) {
  using namespace std::chrono;
  EXPECT_EQ(DateTime::FromTimePoint(system_clock::time_point{}), DateTime(1970, 1, 1));
  // Calendar days convert to a point in time without a time zone, so the fields of the result must
  // match these numbers exactly.
  const system_clock::time_point moment = sys_days{year{2024} / February / 29} + hours{13} + seconds{5};
  EXPECT_EQ(DateTime::FromTimePoint(moment), DateTime(2024, 2, 29, 13, 0, 5));
  EXPECT_EQ(DateTime(2024, 2, 29, 13, 0, 5).ToTimePoint(), moment);
  // A system clock that counts nanoseconds in 64 bits reaches about 292 years either side of 1970,
  // so year 1 cannot be expressed and must throw rather than wrap round.
  EXPECT_THROW((void)DateTime().ToTimePoint(), std::out_of_range);
}

}  // namespace
}  // namespace engine
