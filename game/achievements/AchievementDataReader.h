#pragma once
// Reads the achievement records: one JSON file per record anywhere under the folder, the file's
// stem being the achievement's name (content/Achievements/README.md describes the format).
// Reading is strict, like every authored record: a broken file throws engine::DataError naming
// the file and the field, and so does a name used by two files (both named), a record without
// levels, a level that needs fewer than 1 point, or a record counting an upgrade group or a
// character the cast does not have.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/achievements/AchievementSettings.h"

// What of the cast a record may count: per character id, its upgrade groups by id.
struct CharacterUpgradeGroups {
  std::vector<std::string> upgradeGroups{};  // the beauty and education groups
  std::string flatGroup{};
};
using CastUpgradeGroups = std::map<std::string, CharacterUpgradeGroups>;

namespace AchievementDataReader {

// Every *.json file under `folder` (a missing folder holds none), ordered by name.
AchievementSettings Read(const std::filesystem::path& folder, const CastUpgradeGroups& cast);

}  // namespace AchievementDataReader
