#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// The device's per-user key-value store: one JSON object in one file of the player's data folder.
// Changes stay in memory until Save(), which replaces the file atomically; unsaved changes are also
// saved when the store is destroyed. A missing file is an empty store; an unreadable one is logged,
// moved aside as "<name>.corrupt" (never deleted) and the store starts empty. Failures are logged,
// never thrown.
class Preferences {
 public:
  explicit Preferences(std::filesystem::path file);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // A key holding another kind of value reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);

  // Returns false (and logs) when the file could not be written; the values stay in memory.
  bool Save();

  const std::filesystem::path& File() const { return _file; }

 private:
  void Load();
  void MoveAsideCorrupt(const std::string& reason);
  const nlohmann::json* Find(std::string_view key) const;

  std::filesystem::path _file;
  nlohmann::json _values = nlohmann::json::object();
  bool _unsaved = false;
};

}  // namespace engine
