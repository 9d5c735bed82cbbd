#pragma once
// Turns an accessor's caller key into the text of the stored key: strings as they are,
// enumerations by member name (through their `ToString` overload), integers in decimal.

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/di/Registry.h"
#include "protocol/EnumNames.h"

template <class T>
concept KeyTextLike = std::is_convertible_v<const T&, std::string_view>;

template <class T>
concept EnumWithName = std::is_enum_v<T> && requires(T value) {
  { ToString(value) } -> std::convertible_to<std::string_view>;
};

template <class T>
concept StorageKey = KeyTextLike<T> || EnumWithName<T> || (std::integral<T> && !std::same_as<T, bool>);

template <StorageKey T>
std::string ToKeyText(const T& key) {
  if constexpr (KeyTextLike<T>) {
    return std::string(std::string_view(key));
  } else if constexpr (EnumWithName<T>) {
    return std::string(std::string_view(ToString(key)));
  } else {
    return std::to_string(key);
  }
}

// The key type's name as shown in log lines; text keys are "String" whatever their C++ type.
template <StorageKey T>
std::string KeyTypeName() {
  if constexpr (KeyTextLike<T>) {
    return "String";
  } else {
    return engine::TypeName(typeid(T));
  }
}
