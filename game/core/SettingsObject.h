#pragma once
// Reading authored settings records from JSON. Loading is strict: a missing file, malformed JSON,
// a missing field, a field of the wrong kind or an unknown enumeration name throws engine::DataError
// naming the file and the field ("…/GameSettings.json: resourcesRewardData[2]: field 'iconSprire':
// missing"). Enumerations are written by member name, sprites by their content path.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Json.h"
#include "engine/render/Sprite.h"
#include "protocol/EnumNames.h"

// One JSON object of an authored file, with where it sits for error messages.
class SettingsObject {
 public:
  SettingsObject(const nlohmann::json& json, std::string source) : _json(json), _source(std::move(source)) {}

  template <class T>
  T Get(std::string_view field) const {
    if constexpr (std::is_same_v<T, engine::Sprite>) {
      return engine::Sprite{Get<std::string>(field)};
    } else if constexpr (NamedEnum<T>) {
      const std::string name = Get<std::string>(field);
      const auto value = EnumFromName<T>(name);
      if (!value) Fail(field, "unknown name '" + name + "'");
      return *value;
    } else {
      return engine::RequireField<T>(_json, field, _source);
    }
  }

  // The array under `field`, each element read by readItem(const SettingsObject&).
  template <class ReadItem>
  auto GetArray(std::string_view field, ReadItem readItem) const {
    const auto array = engine::RequireField<nlohmann::json>(_json, field, _source);
    if (!array.is_array()) Fail(field, "expected array");
    return ReadArray(array, _source + ": " + std::string(field), readItem);
  }

  // The object under `field`, read by readRecord(const SettingsObject&).
  template <class ReadRecord>
  auto GetObject(std::string_view field, ReadRecord readRecord) const {
    const auto object = engine::RequireField<nlohmann::json>(_json, field, _source);
    if (!object.is_object()) Fail(field, "expected object");
    return readRecord(SettingsObject(object, _source + ": " + std::string(field)));
  }

  // Each element of `array` read by readItem; `source` names the array ("file: field").
  template <class ReadItem>
  static auto ReadArray(const nlohmann::json& array, const std::string& source, ReadItem readItem) {
    std::vector<std::invoke_result_t<ReadItem, const SettingsObject&>> items;
    items.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
      items.push_back(readItem(SettingsObject(array[i], source + "[" + std::to_string(i) + "]")));
    }
    return items;
  }

  // Where this object sits ("file: field[2]"), for readers that hand a part on to another reader.
  const std::string& Source() const { return _source; }

  // Rejects a field's value: "<source>: field '<field>': <problem>".
  [[noreturn]] void Fail(std::string_view field, std::string_view problem) const {
    engine::ThrowFieldError(_source, field, problem);
  }

 private:
  const nlohmann::json& _json;
  std::string _source;
};

// A file holding one record, read by readRecord(const SettingsObject&).
template <class ReadRecord>
auto ReadSettingsFile(const std::filesystem::path& file, ReadRecord readRecord) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  if (!json.is_object()) throw engine::DataError(file.string() + ": expected a JSON object");
  return readRecord(SettingsObject(json, file.string()));
}

// A file holding an array of records, each read by readRecord(const SettingsObject&).
template <class ReadRecord>
auto ReadSettingsArrayFile(const std::filesystem::path& file, ReadRecord readRecord) {
  const nlohmann::json json = engine::LoadJsonFile(file);
  if (!json.is_array()) throw engine::DataError(file.string() + ": expected a JSON array");
  return SettingsObject::ReadArray(json, file.string() + ": ", readRecord);
}
