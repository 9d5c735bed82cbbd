#pragma once

#include <concepts>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/DataError.h"

namespace engine {

struct JsonParseOptions {
  // Off for text that carries secrets (sessions, tokens): the error then says where the text broke
  // or what kind of value failed, never what was read there.
  bool quoteText = true;
  // Containers nested deeper than this are an error (copying or writing such a value recurses once
  // per level); 0 for no limit.
  int maxDepth = 0;
};

// Parses strictly. Whatever nlohmann refuses, a number beyond a double's range ("1e400") included,
// throws DataError naming the source: "<sourceName>: parse error at line L, column C: ..." or
// "<sourceName>: number overflow parsing '1e400'"; with quoteText off only
// "<sourceName>: not JSON (parse error at byte B)" or "<sourceName>: number out of range".
// Every JSON text the engine, the game and the server read goes through here. `Json` is
// nlohmann::json, or nlohmann::ordered_json to keep the members in their order.
template <class Json = nlohmann::json>
Json ParseJson(std::string_view text, std::string_view sourceName, JsonParseOptions options = {});
extern template nlohmann::json ParseJson(std::string_view, std::string_view, JsonParseOptions);
extern template nlohmann::ordered_json ParseJson(std::string_view, std::string_view, JsonParseOptions);

nlohmann::json LoadJsonFile(const std::filesystem::path& file);

[[noreturn]] void ThrowFieldError(std::string_view sourceName, std::string_view field, std::string_view problem);

namespace detail {

template <class T>
constexpr std::string_view JsonKind() {
  if constexpr (std::same_as<T, bool>)
    return "boolean";
  else if constexpr (std::integral<T>)
    return "integer";
  else if constexpr (std::floating_point<T>)
    return "number";
  else if constexpr (std::same_as<T, std::string>)
    return "string";
  else
    return "";
}

// Only the kinds nlohmann would silently convert need checking here: it turns 1.9 into the int 1
// and true into 1.0. Other types go through their from_json, whose errors are wrapped below.
template <class T>
bool JsonHolds(const nlohmann::json& value) {
  if constexpr (std::same_as<T, bool>)
    return value.is_boolean();
  else if constexpr (std::integral<T>)
    return value.is_number_integer();
  else if constexpr (std::floating_point<T>)
    return value.is_number();
  else if constexpr (std::same_as<T, std::string>)
    return value.is_string();
  else
    return true;
}

template <class T>
bool JsonFits(const nlohmann::json& value) {
  if constexpr (std::integral<T> && !std::same_as<T, bool>) {
    return value.is_number_unsigned() ? std::in_range<T>(value.get<std::uint64_t>())
                                      : std::in_range<T>(value.get<std::int64_t>());
  } else {
    return true;
  }
}

template <class T>
T ConvertField(const nlohmann::json& value, std::string_view field, std::string_view sourceName) {
  if (!JsonHolds<T>(value)) ThrowFieldError(sourceName, field, "expected " + std::string(JsonKind<T>()));
  if (!JsonFits<T>(value)) ThrowFieldError(sourceName, field, "value " + value.dump() + " out of range");
  try {
    return value.get<T>();
  } catch (const nlohmann::json::exception& e) {
    ThrowFieldError(sourceName, field, e.what());
  }
}

const nlohmann::json* FindField(const nlohmann::json& object, std::string_view field, std::string_view sourceName);

}  // namespace detail

// The field's value as T; throws DataError "<sourceName>: field '<field>': missing" or
// "...: expected integer" (and so on) so a broken authored file is named with its field.
template <class T>
T RequireField(const nlohmann::json& object, std::string_view field, std::string_view sourceName) {
  const nlohmann::json* value = detail::FindField(object, field, sourceName);
  if (value == nullptr) ThrowFieldError(sourceName, field, "missing");
  return detail::ConvertField<T>(*value, field, sourceName);
}

// As RequireField, but a missing or null field gives the fallback; a present field of the wrong
// kind is still an error.
template <class T>
T OptionalField(const nlohmann::json& object, std::string_view field, std::string_view sourceName, T fallback) {
  const nlohmann::json* value = detail::FindField(object, field, sourceName);
  if (value == nullptr || value->is_null()) return fallback;
  return detail::ConvertField<T>(*value, field, sourceName);
}

}  // namespace engine
