#pragma once
// Member names of enumerations, for the places that store, send or read them by name
// (save keys, analytics properties, node names, authored JSON).
//
// An enumeration opts in by specialising EnumNames next to its definition:
//   template <> struct EnumNames<SoundType> {
//     static constexpr auto names = std::to_array<EnumName<SoundType>>({
//         {SoundType::BackgroundMusic, "BackgroundMusic"}, ...});
//   };
// and then has ToString(value) and EnumFromName<SoundType>(text).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

template <class E>
struct EnumName {
  E value;
  std::string_view name;
};

// Unspecialised: the enumeration has no name table.
template <class E>
struct EnumNames {};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

// The member name, or an empty text for a value that is no member.
template <NamedEnum E>
constexpr std::string_view ToString(E value) {
  for (const auto& entry : EnumNames<E>::names) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

// The member with exactly this name (case-sensitive), or none.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& entry : EnumNames<E>::names) {
    if (entry.name == name) return entry.value;
  }
  return std::nullopt;
}

// The member name, or the number for a value that is no member (for error messages).
template <NamedEnum E>
std::string NameOrNumber(E value) {
  const std::string_view name = ToString(value);
  return name.empty() ? std::to_string(static_cast<long long>(value)) : std::string(name);
}
