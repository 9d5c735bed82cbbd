/*
 * Keeps a JSON object in memory and mirrors it to one file. The constructor loads the file, the
 * getters look keys up through Find, and the setters and DeleteKey change _values and raise
 * _unsaved. Save writes everything and lowers the flag; the destructor saves only while it is
 * raised. _values must stay a JSON object, since nlohmann throws on key access to other kinds.
 */
#include "engine/data/Preferences.h"

#include <system_error>
#include <utility>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/data/TextFile.h"
#include "engine/log/Log.h"

namespace engine {

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) { Load(); }

Preferences::~Preferences() {
  if (_unsaved) Save();
}

void Preferences::Load() {
  std::error_code error;
  if (!std::filesystem::exists(_file, error)) return;
  std::string text;
  try {
    text = ReadTextFile(_file);
  } catch (const DataError& e) {
    // A file that cannot be read stays where it is; only content that is not a JSON object is
    // moved aside.
    Log::Error(std::string("Preferences not loaded: ") + e.what());
    return;
  }
  try {
    // Parsed into a local, so that text which fails or holds, say, an array leaves _values the
    // empty object it began as.
    nlohmann::json values = ParseJson(text, _file.string());
    if (values.is_object()) {
      _values = std::move(values);
    } else {
      MoveAsideCorrupt(_file.string() + ": not a JSON object");
    }
  } catch (const DataError& e) {
    MoveAsideCorrupt(e.what());
  }
}

void Preferences::MoveAsideCorrupt(const std::string& reason) {
  try {
    // The qualified name is needed: inside the class, the plain one finds this method.
    const std::filesystem::path aside = engine::MoveAsideCorrupt(_file);
    Log::Warning("Preferences corrupt (" + reason + "); moved aside to " + aside.string() + ", starting empty");
  } catch (const DataError& e) {
    Log::Error("Preferences corrupt (" + reason + ") and " + e.what() + "; starting empty");
  }
}

const nlohmann::json* Preferences::Find(std::string_view key) const {
  const auto found = _values.find(key);
  return found == _values.end() ? nullptr : &*found;
}

// A number written as 1.0 is a float to nlohmann, so it reads as the default.
int Preferences::GetInt(std::string_view key, int defaultValue) const {
  const nlohmann::json* value = Find(key);
  if (value == nullptr || !value->is_number_integer() || !std::in_range<int>(value->get<std::int64_t>())) {
    return defaultValue;
  }
  return value->get<int>();
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const nlohmann::json* value = Find(key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
  _values[std::string(key)] = value;
  _unsaved = true;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  _values[std::string(key)] = value;
  _unsaved = true;
}

bool Preferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

// Only a key that was really there marks the store unsaved, and |= keeps the mark of earlier
// changes.
void Preferences::DeleteKey(std::string_view key) { _unsaved |= _values.erase(std::string(key)) > 0; }

bool Preferences::Save() {
  try {
    // Invalid UTF-8 in a value must not make the whole store unsavable.
    WriteFileAtomically(_file, _values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
  } catch (const DataError& e) {
    Log::Error(std::string("Preferences not saved: ") + e.what());
    return false;
  }
  // Reached only after a successful write, so after a failed one the destructor still tries again.
  _unsaved = false;
  return true;
}

}  // namespace engine
