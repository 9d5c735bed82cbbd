/*
 * Turns the player's save record into JSON text and back. Writing goes through the dictionaries of
 * UserStorage, refuses values that could not be read again, and joins the members by hand in a
 * fixed order. Reading parses the text into a tree, then passes each member through ReadSection,
 * which hands a typed reader the key, the value and an Entry; the reader checks the JSON kind
 * before it converts. A value refused on either path throws SaveFormatError, with its member and
 * key taken from the Entry.
 */
#include "game/core/UserStorageJson.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"

namespace {

using nlohmann::json;

// Where a value sits in the record, for error messages.
struct Entry {
  // Both are views of strings owned elsewhere, so an Entry is only for use during the call that
  // built it; Fail copies them into the message.
  std::string_view member;
  std::string_view key;

  [[noreturn]] void Fail(std::string_view problem) const {
    throw SaveFormatError(std::string(member) + " \"" + std::string(key) + "\": " + std::string(problem));
  }
};

// A rejected value for the error message: numbers as written, anything else by its kind.
std::string Describe(const json& value) { return value.is_number() ? value.dump() : value.type_name(); }

// The double whose shortest text equals the float's shortest text, so 0.1f is written as 0.1.
double ShortestDouble(float value) {
  char buffer[32];
  // to_chars writes no terminating zero; written.ptr marks the end for from_chars. Widening 0.1f
  // directly would give 0.10000000149011612, while going through the text "0.1" gives the double
  // 0.1.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  double result = 0;
  std::from_chars(buffer, written.ptr, result);
  return result;
}

int32_t ReadInt(const json& value, const Entry& entry) {
  constexpr auto kMin = std::numeric_limits<int32_t>::min();
  constexpr auto kMax = std::numeric_limits<int32_t>::max();
  // Unsigned comes first because is_number_integer also holds for unsigned values:
  // 18446744073709551615 read as int64_t would become -1 and pass the range check. A number parsed
  // as floating point, such as 5.0, falls through to false.
  const bool fits = value.is_number_unsigned()  ? value.get<uint64_t>() <= uint64_t{kMax}
                    : value.is_number_integer() ? value.get<int64_t>() >= kMin && value.get<int64_t>() <= kMax
                                                : false;
  if (!fits) entry.Fail("expected a 32-bit integer, got " + Describe(value));
  return value.get<int32_t>();
}

float ReadFloat(const json& value, const Entry& entry) {
  if (!value.is_number()) entry.Fail("expected a number, got " + Describe(value));
  // Up to half a float step above the largest float still rounds to it (3.4028235e+38 does).
  constexpr double kLimit = double{std::numeric_limits<float>::max()} + 0x1p103;
  const auto number = value.get<double>();
  // Strictly below the limit, as a tie at exactly half a step would round to infinity. The negated
  // form also turns away NaN, for which every comparison is false.
  if (!(std::fabs(number) < kLimit)) entry.Fail("outside the float range: " + Describe(value));
  return static_cast<float>(number);
}

std::string ReadString(const json& value, const Entry& entry) {
  if (!value.is_string()) entry.Fail("expected a string, got " + Describe(value));
  return value.get<std::string>();
}

NPCParamsData ReadNpcParams(const json& value, const Entry& entry) {
  if (!value.is_object()) entry.Fail("expected an object, got " + Describe(value));
  const auto itemId = value.find("itemId");
  // The entry itself is kept, with a default record, so its key still counts as present.
  if (itemId == value.end() || itemId->is_null()) return {};
  if (!itemId->is_string()) entry.Fail("itemId: expected a string, got " + Describe(*itemId));
  return {itemId->get<std::string>()};
}

// Calls `read` for each entry of a dictionary member; a missing or null member has none.
template <class Read>
void ReadSection(const json& root, std::string_view member, Read read) {
  const auto section = root.find(member);
  if (section == root.end() || section->is_null()) return;
  if (!section->is_object()) {
    throw SaveFormatError(std::string(member) + ": expected an object, got " + Describe(*section));
  }
  for (const auto& [key, value] : section->items()) read(key, value, Entry{member, key});
}

}  // namespace

std::string ToJsonText(const UserStorage& storage) {
  // Starts as an object because a default json is null: an empty dictionary would otherwise be
  // written as null instead of {}.
  json floats = json::object();
  for (const auto& [key, value] : storage.floatValues) {
    if (!std::isfinite(value)) Entry{"floatValues", key}.Fail("not a finite number");
    floats[key] = ShortestDouble(value);
  }

  json npcParams = json::object();
  for (const auto& [key, value] : storage.npcParamsValues) npcParams[key] = {{"itemId", value.itemId}};

  json wallet = json::object();
  for (const auto& [type, amount] : storage.resourcesValues) {
    const auto name = ToString(type);
    // An empty name means the number matches no named resource, so the number itself serves as the
    // key in the message. The temporary string lives until Fail has thrown.
    if (name.empty()) Entry{"resourcesValues", std::to_string(static_cast<int>(type))}.Fail("not a resource type");
    wallet[std::string(name)] = amount;
  }

  // The members in declaration order, written by hand: a sorted object would reorder them and an
  // ordered one searches linearly on every insert.
  const std::pair<std::string_view, json> members[] = {
      {"intValues", storage.intValues},   {"floatValues", std::move(floats)},
      {"stringValues", storage.stringValues}, {"npcParamsValues", std::move(npcParams)},
      {"resourcesValues", std::move(wallet)},
  };
  std::string text = "{";
  for (const auto& [name, value] : members) {
    // Only the opening brace is there before the first member, so a size above 1 means a comma is
    // due.
    if (text.size() > 1) text += ',';
    text.append("\"").append(name).append("\":");
    // The default handler would throw nlohmann's own exception on broken UTF-8, which a caller
    // catching SaveFormatError would miss.
    text += value.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  return text + "}";
}

UserStorage UserStorageFromJsonText(std::string_view text) {
  json root;
  try {
    root = engine::ParseJson(text, "save");
  } catch (const engine::DataError& error) {
    // Rethrown as SaveFormatError, so malformed text and wrongly typed values reach the caller as
    // one exception type.
    throw SaveFormatError(std::string("save is not valid JSON: ") + error.what());
  }
  if (!root.is_object()) throw SaveFormatError("save is not a JSON object, got " + Describe(root));

  UserStorage storage;
  ReadSection(root, "intValues", [&](const std::string& key, const json& value, const Entry& entry) {
    storage.intValues.emplace(key, ReadInt(value, entry));
  });
  ReadSection(root, "floatValues", [&](const std::string& key, const json& value, const Entry& entry) {
    storage.floatValues.emplace(key, ReadFloat(value, entry));
  });
  ReadSection(root, "stringValues", [&](const std::string& key, const json& value, const Entry& entry) {
    storage.stringValues.emplace(key, ReadString(value, entry));
  });
  ReadSection(root, "npcParamsValues", [&](const std::string& key, const json& value, const Entry& entry) {
    storage.npcParamsValues.emplace(key, ReadNpcParams(value, entry));
  });
  ReadSection(root, "resourcesValues", [&](const std::string& key, const json& value, const Entry& entry) {
    // The wallet is stored by resource name, not number, so renaming a resource makes older saves
    // fail here.
    const auto type = EnumFromName<ResourceType>(key);
    if (!type) entry.Fail("unknown resource type");
    storage.resourcesValues.emplace(*type, ReadInt(value, entry));
  });
  return storage;
}
