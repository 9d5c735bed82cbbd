#pragma once
// A private content folder for one test: a copy of the shipped content (or of the folders named),
// which the test may add to, rewrite or break. Removed with everything in it afterwards.
//
//   ContentCopy content;                          // all of it, for a whole game run
//   ContentCopy settings{"Settings", "Dialogue"};  // what the settings installer reads
//   settings.Patch("Settings/GameSettings.json", R"([{"op": "remove", "path": "/userStorageURL"}])");
//   SettingsInstaller installer(settings.Path());

#include <filesystem>
#include <initializer_list>
#include <string>

#include "tests/engine/data/TempDir.h"

// `text` (JSON) with the JSON Patch `patch` applied; an empty patch leaves it as it is.
std::string Patched(const std::string& text, const std::string& patch);

class ContentCopy {
 public:
  ContentCopy();
  ContentCopy(std::initializer_list<const char*> folders);

  const std::filesystem::path& Path() const { return _dir.Path(); }
  std::filesystem::path operator/(const std::string& relative) const { return _dir / relative; }

  // Writes the file at `relative`, making its folders.
  void Write(const std::string& relative, const std::string& text) const;
  // Rewrites the JSON file at `relative` with a JSON Patch applied.
  void Patch(const std::string& relative, const std::string& patch) const;

 private:
  engine::TempDir _dir;
};
