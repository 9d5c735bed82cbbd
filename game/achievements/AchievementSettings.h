#pragma once
// The authored achievement records as the game reads them at start-up: every record under
// content/Achievements/, ordered by name, disabled ones included (the provider leaves them out).

#include <memory>
#include <vector>

#include "game/achievements/AchievementData.h"

struct AchievementSettings {
  std::vector<std::unique_ptr<const AchievementData>> achievements{};
};
