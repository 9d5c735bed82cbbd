/*
 * Runs two tables of patterns through FormatComposite, one whose rows give the expected text and
 * one whose rows must throw, then checks the variadic Format wrapper. Each row is the parameter of
 * a value-parameterized suite, so it runs and fails as a test of its own. The good rows pin the
 * order of work inside a placeholder: the argument is turned into text by its format first, and
 * that text is then padded to the alignment width.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/Format.h"

namespace engine {
namespace {

// One good row. The arguments are a vector of FormatArg, so a single row can mix integers,
// floating-point numbers, text, characters and booleans.
struct FormatCase {
  std::string pattern;
  std::vector<FormatArg> args;
  std::string expected;
};

// GoogleTest prints a parameter through this operator when a row fails; without it the struct
// would appear as raw bytes. It has to stay in the struct's namespace to be found.
std::ostream& operator<<(std::ostream& out, const FormatCase& c) { return out << '"' << c.pattern << '"'; }

class FormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, FillsPlaceholders) {
  EXPECT_EQ(FormatComposite(GetParam().pattern, GetParam().args), GetParam().expected);
}

// Three rows are worth tracing. "{{{0}}}" reads as the escape "{{", the placeholder "{0}" and the
// escape "}}", so 7 gives "{7}". "[{0 , -3 :D2}]" turns 7 into "07", then pads it on the right to
// width 3, and accepts blanks around the width. "Дом" is three characters but six bytes, so width
// 4 adds one space; counting bytes would add none. INT64_MIN is there because its magnitude does
// not fit a signed 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTest,
    testing::Values(FormatCase{"{0} of {1}", {3, 10}, "3 of 10"}, FormatCase{"{1}{0}{1}", {"a", "b"}, "bab"},
                    FormatCase{"Текущее время: {0}", {"01.02.2024 00:00:00"}, "Текущее время: 01.02.2024 00:00:00"},
                    FormatCase{"no placeholders", {}, "no placeholders"},
                    // Escapes.
                    FormatCase{"{{0}} is {0}", {5}, "{0} is 5"}, FormatCase{"}}{{", {}, "}{"},
                    FormatCase{"{{{0}}}", {7}, "{7}"},
                    // D: zero padded, the sign outside the digit count.
                    FormatCase{"{0:D2}:{1:D2}:{2:D2}", {2, 3, 45}, "02:03:45"}, FormatCase{"{0:D2}", {123}, "123"},
                    FormatCase{"{0:D2}", {-5}, "-05"}, FormatCase{"{0:d3}", {std::uint64_t{7}}, "007"},
                    FormatCase{"{0:D}", {INT64_MIN}, "-9223372036854775808"},
                    // F and N: fixed decimals, '.' always; N groups thousands with ','.
                    FormatCase{"{0:F0}", {2.4}, "2"}, FormatCase{"{0:F1}", {1.26}, "1.3"},
                    FormatCase{"{0:F2}", {3.14159}, "3.14"}, FormatCase{"{0:F}", {1.5}, "1.50"},
                    FormatCase{"{0:F2}", {5}, "5.00"}, FormatCase{"{0:F0}", {-12}, "-12"},
                    FormatCase{"{0:N0}", {1234567}, "1,234,567"}, FormatCase{"{0:N0}", {999}, "999"},
                    FormatCase{"{0:N2}", {-1234.5}, "-1,234.50"}, FormatCase{"{0:N1}", {1234.56f}, "1,234.6"},
                    // No format: integers plainly, floats in their shortest form.
                    FormatCase{"{0}", {1.5}, "1.5"}, FormatCase{"{0}", {0.1f}, "0.1"}, FormatCase{"{0}", {2.0}, "2"},
                    FormatCase{"{0}", {100000.0}, "100000"}, FormatCase{"{0}", {-42}, "-42"},
                    FormatCase{"{0}/{1}", {std::int16_t{3}, 10u}, "3/10"},
                    // Text, characters and booleans ignore the format.
                    FormatCase{"{0:D2}", {"5"}, "5"}, FormatCase{"{0} {1}", {true, false}, "True False"},
                    FormatCase{"{0}{1}", {'x', std::string("y")}, "xy"},
                    // Alignment pads in characters, right by default, left when negative.
                    FormatCase{"[{0,5}]", {42}, "[   42]"}, FormatCase{"[{0,-5}]", {42}, "[42   ]"},
                    FormatCase{"[{0,4}]", {"Дом"}, "[ Дом]"}, FormatCase{"[{0,2}]", {12345}, "[12345]"},
                    FormatCase{"[{0,6:F1}]", {2.26}, "[   2.3]"}, FormatCase{"[{0 , -3 :D2}]", {7}, "[07 ]"}));

// A bad row has no expected text, because the test asks only for the error's type and for the
// pattern inside its message.
struct BadCase {
  std::string pattern;
  std::vector<FormatArg> args;
};

std::ostream& operator<<(std::ostream& out, const BadCase& c) { return out << '"' << c.pattern << '"'; }

// A second fixture is needed because a parameterized fixture has one parameter type, and bad rows
// use their own.
class FormatErrorTest : public testing::TestWithParam<BadCase> {};

TEST_P(FormatErrorTest, ThrowsACatchableErrorNamingThePattern) {
  try {
    (void)FormatComposite(GetParam().pattern, GetParam().args);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    // The catch clause proves that the error can be handled as a std::runtime_error, and the cast
    // proves that it is really a FormatError. Catching FormatError directly would check only the
    // second.
    EXPECT_NE(dynamic_cast<const FormatError*>(&e), nullptr);
    EXPECT_NE(std::string(e.what()).find(GetParam().pattern), std::string::npos) << e.what();
  }
}

// The rows cover indices with no argument behind them, unclosed or stray braces, malformed indices
// and widths, and formats that are unknown or do not suit the argument. "{0:D2}" is refused for
// 1.5 because D takes integers, and "{ 0}" is refused although blanks around the width are
// accepted.
INSTANTIATE_TEST_SUITE_P(Cases, FormatErrorTest,
                         testing::Values(BadCase{"You got {1}", {5}}, BadCase{"{0}", {}}, BadCase{"You got {0", {5}},
                                         BadCase{"{0:D2", {5}}, BadCase{"{0,5", {5}}, BadCase{"a } b", {}},
                                         BadCase{"{}", {5}}, BadCase{"{-1}", {5}}, BadCase{"{x}", {5}},
                                         BadCase{"{ 0}", {5}}, BadCase{"{0,}", {5}}, BadCase{"{0,abc}", {5}},
                                         BadCase{"{0,100000}", {5}}, BadCase{"{0:D{1}}", {5, 2}},
                                         BadCase{"{0:D2}", {1.5}}, BadCase{"{0:X}", {5}}, BadCase{"{0:F100}", {1.0}},
                                         BadCase{"{0:Fx}", {1.0}}));

// Shares the name FormatTest with the parameterized suite without a clash, because that suite's
// tests are registered under the "Cases/" prefix.
TEST(FormatTest, VariadicFormWrapsTheArguments) {
  EXPECT_EQ(Format("{0} of {1}", 3, std::string("ten")), "3 of ten");
  // Escapes are processed even when there are no arguments, so a literal brace must be doubled in
  // this case too.
  EXPECT_EQ(Format("{{}}"), "{}");
  EXPECT_THROW((void)Format("You got {1}", 5), FormatError);
}

}  // namespace
}  // namespace engine
