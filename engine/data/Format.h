#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A composite pattern that cannot be filled: a bad placeholder, an index without an argument,
// an unescaped brace, or a number format the value does not support.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One value for a "{0}" placeholder. Numbers honour the format specs; text, characters and
// booleans ("True"/"False") are written as they are and ignore any format.
class FormatArg {
 public:
  template <std::signed_integral T>
  requires(!std::same_as<T, char>) FormatArg(T value) : _value(static_cast<std::int64_t>(value)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, char> && !std::same_as<T, bool>) FormatArg(T value)
      : _value(static_cast<std::uint64_t>(value)) {}
  FormatArg(float value) : _value(value) {}
  FormatArg(double value) : _value(value) {}
  FormatArg(bool value) : _value(std::string(value ? "True" : "False")) {}
  FormatArg(char value) : _value(std::string(1, value)) {}
  FormatArg(const char* value) : _value(std::string(value)) {}
  FormatArg(std::string_view value) : _value(std::string(value)) {}
  FormatArg(const std::string& value) : _value(value) {}

  // Throws FormatError for a format the value does not support.
  std::string Render(std::string_view formatText) const;

 private:
  std::variant<std::int64_t, std::uint64_t, float, double, std::string> _value;
};

// Fills "{index[,alignment][:format]}" placeholders; "{{" and "}}" are literal braces.
// Specs: Dn (integer, at least n digits), Fn (n decimals, default 2), Nn (as F with thousands
// separators); no format writes integers plainly and floats in their shortest round-trip form.
// Numbers always use '.' for decimals and ',' for thousands. Throws FormatError.
std::string FormatComposite(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatComposite(pattern, list);
}

}  // namespace engine
