#pragma once
// Reads the authored characters: one JSON file per character under Characters/, in file-name
// order (the format is described in content/Characters/README.md). Reading is strict: a broken
// file throws engine::DataError naming the file and the field.

#include <filesystem>
#include <vector>

#include "game/characters/NpcSettings.h"

class NpcSettingsReader {
 public:
  // Every *.json file of `folder`; a missing folder holds no characters.
  static std::vector<NpcSettings> ReadCharacters(const std::filesystem::path& folder);

  // One character file, checked on its own (the checks across the cast come with ReadCharacters).
  static NpcSettings ReadNpcSettings(const std::filesystem::path& file);
};
