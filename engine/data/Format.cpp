/*
 * Expands numbered placeholders in a pattern with the given arguments. The pattern is scanned once
 * from left to right; each placeholder is parsed into an index, an alignment and a format text,
 * then its argument is rendered and padded before being appended. Helpers report bad input by
 * throwing FormatError, and the outer function adds the pattern to errors that arise while
 * rendering. Argument text is appended as it is, so braces inside it are not expanded.
 */
#include "engine/data/Format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <type_traits>

#include "engine/data/Utf8.h"

namespace engine {
namespace {

struct NumberSpec {
  char kind = 0;    // 0 (none), 'D', 'F' or 'N'
  int digits = -1;  // -1 when the format gives no digit count
};

[[noreturn]] void Fail(std::string_view pattern, const std::string& problem) {
  throw FormatError("format \"" + std::string(pattern) + "\": " + problem);
}

// Letters work in either case: "n2" gives kind 'N' with 2 digits. An empty format gives kind 0,
// which selects the plain rendering.
NumberSpec ParseNumberSpec(std::string_view formatText) {
  if (formatText.empty()) return {};
  NumberSpec parsed{static_cast<char>(std::toupper(static_cast<unsigned char>(formatText[0])))};
  const std::string_view digits = formatText.substr(1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed.digits);
  // With no digits after the letter the parse fails but leaves `digits` at -1, which is accepted
  // as "not given". Requiring the parse to stop at the end refuses trailing characters, as in
  // "N2x".
  const bool digitsOk = digits.empty() || (error == std::errc{} && end == digits.data() + digits.size() &&
                                           parsed.digits >= 0 && parsed.digits <= 99);
  if (!digitsOk || (parsed.kind != 'D' && parsed.kind != 'F' && parsed.kind != 'N')) {
    throw FormatError("unsupported number format '" + std::string(formatText) + "'");
  }
  return parsed;
}

std::string GroupThousands(std::string text) {
  // The sign is kept out of the count, otherwise -123 would become "-,123".
  const std::size_t digitsStart = text.starts_with('-') ? 1 : 0;
  const std::size_t digitsEnd = std::min(text.find('.'), text.size());
  // Works from the right, so an insertion never shifts the positions still to come. For
  // "1234567.50" commas go in at 4 and then at 1, giving "1,234,567.50".
  for (std::size_t at = digitsEnd; at > digitsStart + 3; at -= 3) text.insert(at - 3, 1, ',');
  return text;
}

// F and N write this many decimals when the format gives none.
int Decimals(const NumberSpec& formatText) { return formatText.digits < 0 ? 2 : formatText.digits; }

// The digit count excludes the sign: -5 with D2 is "-05".
template <std::integral Int>
std::string ZeroPadded(Int value, int digits) {
  bool negative = false;
  if constexpr (std::is_signed_v<Int>) negative = value < 0;
  // Negated as unsigned, because the lowest signed 64-bit value has no positive counterpart and
  // negating it directly would overflow.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // A plain "D" arrives here with -1 digits, so the width is raised to 1.
  return fmt::format("{}{:0{}}", negative ? "-" : "", magnitude, std::max(digits, 1));
}

// Integers stay exact however large; floats round to nearest, ties to even.
template <class Number>
std::string FixedText(Number value, int decimals) {
  if constexpr (std::is_integral_v<Number>) {
    // The decimals of an integer are all zeros, made by padding an empty string: 5 with two
    // decimals is "5.00". Going through a float instead would lose digits of large values.
    return decimals > 0 ? fmt::format("{}.{:0<{}}", value, "", decimals) : fmt::format("{}", value);
  } else {
    return fmt::format("{:.{}f}", value, decimals);
  }
}

// Number types are told apart at compile time, so only the 'D' case depends on the argument: it
// throws for a float instead of rounding it.
template <class Number>
std::string RenderNumber(Number value, const NumberSpec& formatText) {
  switch (formatText.kind) {
    case 'D':
      if constexpr (std::is_integral_v<Number>) {
        return ZeroPadded(value, formatText.digits);
      } else {
        throw FormatError("format 'D' needs an integer, got " + fmt::format("{}", value));
      }
    case 'F': return FixedText(value, Decimals(formatText));
    case 'N': return GroupThousands(FixedText(value, Decimals(formatText)));
    default: return fmt::format("{}", value);  // floats: the shortest text that reads back as the same value
  }
}

std::string Align(std::string text, int alignment) {
  const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
  // Measured with Utf8Length rather than in bytes, so that multi-byte letters do not throw columns
  // out.
  const std::size_t length = Utf8Length(text);
  // Alignment is a minimum width; longer text is never cut.
  if (length >= width) return text;
  const std::string padding(width - length, ' ');
  // Negative puts the text on the left: "ab" becomes "ab   " with -5 and "   ab" with 5.
  return alignment < 0 ? text + padding : padding + text;
}

// Texts are short; a huge width is a typo, not a request for megabytes of spaces.
constexpr int MaxAlignment = 1000;

struct Placeholder {
  std::size_t index = 0;
  int alignment = 0;
  // A view into the pattern, valid only as long as the pattern is.
  std::string_view formatText;
  std::size_t end = 0;  // position just past the closing brace
};

std::size_t SkipSpaces(std::string_view pattern, std::size_t at) {
  while (at < pattern.size() && pattern[at] == ' ') ++at;
  return at;
}

// Reads the number at `at` into `value` and returns the position after it.
template <class Number>
std::size_t ReadNumber(std::string_view pattern, std::size_t at, Number& value, const char* what) {
  const char* begin = pattern.data() + at;
  const auto [end, error] = std::from_chars(begin, pattern.data() + pattern.size(), value);
  // Also catches a missing number, as in "{}", and a negative index, since the index type is
  // unsigned.
  if (error != std::errc{}) Fail(pattern, std::string("bad ") + what + " at position " + std::to_string(at));
  return at + static_cast<std::size_t>(end - begin);
}

// `at` is just past the opening brace.
Placeholder ReadPlaceholder(std::string_view pattern, std::size_t at) {
  Placeholder placeholder;
  // Spaces are skipped after the index but not before it. "{0, -8:N2}" gives index 0, alignment -8
  // and format text "N2".
  at = SkipSpaces(pattern, ReadNumber(pattern, at, placeholder.index, "placeholder index"));
  if (at < pattern.size() && pattern[at] == ',') {
    at = SkipSpaces(pattern, ReadNumber(pattern, SkipSpaces(pattern, at + 1), placeholder.alignment, "alignment"));
    // This limit also keeps the later absolute value within range of an int.
    if (placeholder.alignment < -MaxAlignment || placeholder.alignment > MaxAlignment)
      Fail(pattern, "alignment too large");
  }
  if (at < pattern.size() && pattern[at] == ':') {
    // The format text runs to the first closing brace, so it cannot contain one; spaces within it
    // are kept.
    const std::size_t close = pattern.find('}', at);
    if (close == std::string_view::npos) Fail(pattern, "unclosed placeholder");
    placeholder.formatText = pattern.substr(at + 1, close - at - 1);
    if (placeholder.formatText.find('{') != std::string_view::npos) Fail(pattern, "'{' inside a format string");
    at = close;
  }
  if (at >= pattern.size()) Fail(pattern, "unclosed placeholder");
  if (pattern[at] != '}') Fail(pattern, "unexpected '" + std::string(1, pattern[at]) + "' in a placeholder");
  placeholder.end = at + 1;
  return placeholder;
}

}  // namespace

std::string FormatArg::Render(std::string_view formatText) const {
  return std::visit(
      [formatText](const auto& value) -> std::string {
        using Value = std::decay_t<decltype(value)>;
        // Strings ignore the format text altogether, even one that would be refused for a number.
        if constexpr (std::is_same_v<Value, std::string>) {
          return value;
        } else {
          return RenderNumber(value, ParseNumberSpec(formatText));
        }
      },
      _value);
}

std::string FormatComposite(std::string_view pattern, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t at = 0; at < pattern.size();) {
    const char c = pattern[at];
    const bool doubled = at + 1 < pattern.size() && pattern[at + 1] == c;
    // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" without
    // touching any argument.
    if ((c == '{' || c == '}') && doubled) {
      out += c;
      at += 2;
    } else if (c == '{') {
      const Placeholder placeholder = ReadPlaceholder(pattern, at + 1);
      // Arguments may be repeated, reordered or left unused; only an index past the end is an
      // error.
      if (placeholder.index >= args.size()) {
        Fail(pattern, "placeholder {" + std::to_string(placeholder.index) + "} has no argument (" +
                          std::to_string(args.size()) + " given)");
      }
      try {
        out += Align(args[placeholder.index].Render(placeholder.formatText), placeholder.alignment);
      } catch (const FormatError& e) {
        // Errors from rendering know only the number format, so they are thrown again with the
        // whole pattern in front.
        Fail(pattern, e.what());
      }
      at = placeholder.end;
    } else if (c == '}') {
      Fail(pattern, "unescaped '}' at position " + std::to_string(at));
    } else {
      out += c;
      ++at;
    }
  }
  return out;
}

}  // namespace engine
