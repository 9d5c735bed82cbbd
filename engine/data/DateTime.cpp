/*
 * Converts between tick counts, calendar fields and text. A pattern is first split into tokens,
 * which drive both writing and reading, so the two directions agree on what a letter means.
 * Reading fills a set of fields, and these pass through the same range check and tick calculation
 * as the public constructor. Unreadable text yields nullopt, while an unsupported pattern throws.
 */
#include "engine/data/DateTime.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;
using TickDuration = std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::TicksPerSecond>>;

constexpr sys_days Epoch = std::chrono::year{1} / std::chrono::January / 1;
// Distance from 0001-01-01 to 1970-01-01, 719162 days, as ticks. It is added when coming from the
// system clock and subtracted when going back.
constexpr std::int64_t UnixEpochTicks =
    (sys_days{std::chrono::year{1970} / std::chrono::January / 1} - Epoch).count() * TimeSpan::TicksPerDay;

// The defaults stand for whatever a pattern leaves out: reading "10:30" with "HH:mm" gives 10:30
// on 1 January of year 1.
struct Fields {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  bool twelveHour = false, pm = false;
};

// Both the constructor and the text reader rely on this as their only range check. It answers
// nullopt so that the constructor can throw and the reader can just report a mismatch.
std::optional<std::int64_t> TicksOf(const Fields& f) {
  // Checked before building the date: std::chrono::day keeps only the low byte of its value.
  if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31) return std::nullopt;
  if (f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59) return std::nullopt;
  const year_month_day date{std::chrono::year{f.year}, std::chrono::month(static_cast<unsigned>(f.month)),
                            std::chrono::day(static_cast<unsigned>(f.day))};
  // The checks above let every month have 31 days; this one catches 30 February, 31 April and 29
  // February of a common year.
  if (!date.ok()) return std::nullopt;
  return (sys_days{date} - Epoch).count() * TimeSpan::TicksPerDay + TimeSpan(f.hour, f.minute, f.second).Ticks();
}

year_month_day DateOf(std::int64_t ticks) {
  // Ticks are never negative here, so the division rounds down to the start of the day.
  return year_month_day{Epoch + std::chrono::days{ticks / TimeSpan::TicksPerDay}};
}

enum class Part { Literal, Year, Month, Day, Hour24, Hour12, Minute, Second, AmPm };

// For a field, `width` is the length of its letter run: "yyyy" becomes one Year token of width 4
// and "M" a Month token of width 1. `literal` matters only to Literal tokens.
struct Token {
  Part part = Part::Literal;
  int width = 1;
  char literal = 0;
};

std::optional<Part> PartOf(char letter) {
  switch (letter) {
    case 'y': return Part::Year;
    case 'M': return Part::Month;
    case 'd': return Part::Day;
    case 'H': return Part::Hour24;
    case 'h': return Part::Hour12;
    case 'm': return Part::Minute;
    case 's': return Part::Second;
    case 't': return Part::AmPm;
    default: return std::nullopt;
  }
}

std::vector<Token> Tokenize(std::string_view pattern) {
  std::vector<Token> tokens;
  for (std::size_t at = 0; at < pattern.size();) {
    const char c = pattern[at];
    // A backslash at the very end has nothing to escape, so it falls through and becomes a literal
    // itself.
    if (c == '\\' && at + 1 < pattern.size()) {
      tokens.push_back({Part::Literal, 1, pattern[at + 1]});
      at += 2;
      continue;
    }
    const std::optional<Part> part = PartOf(c);
    if (!part) {
      tokens.push_back({Part::Literal, 1, c});
      ++at;
      continue;
    }
    std::size_t run = 1;
    while (at + run < pattern.size() && pattern[at + run] == c) ++run;
    // Years must be exactly "yyyy" and the AM/PM mark exactly "tt"; the other letters may appear
    // once or twice. Refusing other runs here means later code meets no other widths.
    const std::size_t fixedWidth = *part == Part::Year ? 4 : *part == Part::AmPm ? 2 : 0;
    if (fixedWidth != 0 ? run != fixedWidth : run > 2) {
      throw std::invalid_argument("unsupported date-time pattern \"" + std::string(pattern) + "\"");
    }
    tokens.push_back({*part, static_cast<int>(run)});
    at += run;
  }
  return tokens;
}

// Reads text against pattern tokens; lenient reading lets a pattern space match a run of spaces,
// including the no-break spaces some cultures put before AM/PM.
class Reader {
 public:
  Reader(std::string_view text, bool lenient) : _text(text), _lenient(lenient) {}

  // Consumes the text token by token, so a Reader serves for one attempt only.
  std::optional<DateTime> Read(const std::vector<Token>& tokens) {
    Fields fields;
    for (const Token& token : tokens) {
      if (!ReadToken(token, fields)) return std::nullopt;
    }
    // Text left over after the last token is a mismatch, not something to ignore.
    if (!_text.empty()) return std::nullopt;
    // Converted only after all tokens are read, because "tt" usually follows the hour. 12 AM
    // becomes 0, 12 PM stays 12 and 3 PM becomes 15. Hour 0 or 13 is refused here, since the later
    // check for 0 to 23 would let it pass.
    if (fields.twelveHour) {
      if (fields.hour < 1 || fields.hour > 12) return std::nullopt;
      fields.hour = fields.hour % 12 + (fields.pm ? 12 : 0);
    }
    const std::optional<std::int64_t> ticks = TicksOf(fields);
    if (!ticks) return std::nullopt;
    return DateTime::FromTicks(*ticks);
  }

 private:
  bool ReadToken(const Token& token, Fields& fields) {
    switch (token.part) {
      case Part::Literal: return ReadLiteral(token.literal);
      case Part::Year: return ReadNumber(token.width, fields.year);
      case Part::Month: return ReadNumber(token.width, fields.month);
      case Part::Day: return ReadNumber(token.width, fields.day);
      case Part::Hour24: return ReadNumber(token.width, fields.hour);
      case Part::Hour12: fields.twelveHour = true; return ReadNumber(token.width, fields.hour);
      case Part::Minute: return ReadNumber(token.width, fields.minute);
      case Part::Second: return ReadNumber(token.width, fields.second);
      case Part::AmPm: return ReadAmPm(fields.pm);
    }
    return false;
  }

  // Width 1 reads one or two digits; otherwise exactly `width` digits.
  bool ReadNumber(int width, int& value) {
    // At most two digits are taken for a single letter, so "d" reads both "5" and "12", while "dd"
    // refuses "5". The cap also keeps `value` to four digits, so it cannot overflow.
    const std::size_t most = width == 1 ? 2 : static_cast<std::size_t>(width);
    std::size_t count = 0;
    value = 0;
    while (count < most && count < _text.size() && _text[count] >= '0' && _text[count] <= '9') {
      value = value * 10 + (_text[count++] - '0');
    }
    _text.remove_prefix(count);
    return count == most || (width == 1 && count == 1);
  }

  bool ReadAmPm(bool& pm) {
    if (_text.size() < 2 || (_text[1] != 'M' && _text[1] != 'm')) return false;
    const char first = _text[0];
    if (first != 'A' && first != 'a' && first != 'P' && first != 'p') return false;
    pm = first == 'P' || first == 'p';
    _text.remove_prefix(2);
    return true;
  }

  bool ReadLiteral(char literal) {
    // Fails when there is no space at all: lenient reading changes how many spaces match, not
    // whether one is needed.
    if (_lenient && literal == ' ') return SkipSpaces();
    if (_text.empty() || _text[0] != literal) return false;
    _text.remove_prefix(1);
    return true;
  }

  bool SkipSpaces() {
    // The no-break spaces take several bytes in UTF-8, so they are compared as prefixes rather
    // than as single characters.
    static constexpr std::array<std::string_view, 3> spaces{" ", "\u00A0", "\u202F"};
    bool any = false;
    // Repeats until a whole pass removes nothing, which lets different kinds of space follow each
    // other in any order.
    for (bool found = true; found;) {
      found = false;
      for (std::string_view space : spaces) {
        if (_text.starts_with(space)) {
          _text.remove_prefix(space.size());
          found = any = true;
        }
      }
    }
    return any;
  }

  // The part not read yet. It is a view, so the caller's text must outlive the Reader.
  std::string_view _text;
  bool _lenient;
};

std::string_view Trim(std::string_view text) {
  constexpr std::string_view whitespace = " \t\r\n";
  const auto first = text.find_first_not_of(whitespace);
  // Text of nothing but white space gives an empty view, which matches none of the stored forms.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(whitespace) - first + 1);
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  const std::optional<std::int64_t> ticks = TicksOf({year, month, day, hour, minute, second});
  if (!ticks) {
    throw std::out_of_range(fmt::format("invalid date-time {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
  }
  _ticks = *ticks;
}

DateTime DateTime::FromTicks(std::int64_t ticks) {
  // The private constructor checks nothing, so values from outside must pass this test to keep
  // ticks within years 1 to 9999.
  if (ticks < 0 || ticks > MaxTicks) throw std::out_of_range("DateTime ticks out of range");
  return DateTime(ticks);
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point time) {
  // Floor rather than truncation keeps times before 1970 rounding towards the past: 150 ns before
  // the epoch is -2 ticks, not -1.
  return FromTicks(std::chrono::floor<TickDuration>(time.time_since_epoch()).count() + UnixEpochTicks);
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
  using Clock = std::chrono::system_clock;
  // Kept in ticks until the range is known to fit, since converting first could overflow the
  // clock's own count.
  const TickDuration sinceUnixEpoch{_ticks - UnixEpochTicks};
  // The system clock counts nanoseconds, which reach only a few centuries either side of 1970.
  if (sinceUnixEpoch > std::chrono::duration_cast<TickDuration>(Clock::duration::max()) ||
      sinceUnixEpoch < std::chrono::duration_cast<TickDuration>(Clock::duration::min())) {
    throw std::out_of_range("DateTime outside the system clock's range");
  }
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(sinceUnixEpoch));
}

int DateTime::Year() const { return static_cast<int>(DateOf(_ticks).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(DateOf(_ticks).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(DateOf(_ticks).day())); }

DateTime DateTime::Add(TimeSpan span) const {
  // Arranged so that the test itself cannot overflow: ticks lie between 0 and MaxTicks, so both
  // bounds fit. At the minimum value, any negative span is refused.
  if (span.Ticks() > MaxTicks - _ticks || span.Ticks() < -_ticks) throw std::out_of_range("DateTime overflow");
  return DateTime(_ticks + span.Ticks());
}

std::string DateTime::ToString(std::string_view pattern) const {
  const year_month_day date = DateOf(_ticks);
  std::string out;
  for (const Token& token : Tokenize(pattern)) {
    // Pads with zeros up to the token's width and never cuts: month 7 is "07" for "MM" and "7" for
    // "M", and month 12 is "12" for both.
    const auto number = [&](int value) { out += fmt::format("{:0{}}", value, token.width); };
    switch (token.part) {
      case Part::Literal: out += token.literal; break;
      case Part::Year: number(static_cast<int>(date.year())); break;
      case Part::Month: number(static_cast<int>(static_cast<unsigned>(date.month()))); break;
      case Part::Day: number(static_cast<int>(static_cast<unsigned>(date.day()))); break;
      case Part::Hour24: number(Hour()); break;
      // Midnight and noon are both written as 12; hour 15 becomes 3.
      case Part::Hour12: number(Hour() % 12 == 0 ? 12 : Hour() % 12); break;
      case Part::Minute: number(Minute()); break;
      case Part::Second: number(Second()); break;
      case Part::AmPm: out += Hour() < 12 ? "AM" : "PM"; break;
    }
  }
  return out;
}

// Mismatched text gives nullopt, but an unsupported pattern still throws std::invalid_argument
// from Tokenize.
std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern) {
  return Reader(text, false).Read(Tokenize(pattern));
}

std::optional<DateTime> DateTime::ParseStored(std::string_view text) {
  // Tokenized once, on the first call, and reused afterwards.
  static const std::vector<std::vector<Token>> forms = [] {
    std::vector<std::vector<Token>> tokenized;
    for (std::string_view pattern :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm:ssZ", "d.M.yyyy H:mm:ss", "yyyy/M/d H:mm:ss",
          "M/d/yyyy h:mm:ss tt", "M/d/yyyy H:mm:ss", "d/M/yyyy H:mm:ss"}) {
      tokenized.push_back(Tokenize(pattern));
    }
    return tokenized;
  }();
  const std::string_view trimmed = Trim(text);
  // Order decides between ambiguous forms, because the first full match wins. "13/02/2024 5:00:00"
  // fails the AM/PM form for lack of a mark, fails month-first because 13 is no month, and then
  // reads as 13 February.
  for (const std::vector<Token>& form : forms) {
    if (auto time = Reader(trimmed, true).Read(form)) return time;
  }
  return std::nullopt;
}

}  // namespace engine
