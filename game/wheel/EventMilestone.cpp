/*
 * Turns a saved milestone index into a usable one: with three milestones, 0 to 2 pass unchanged,
 * while 3 or -1 is logged and gives 0.
 */
#include "game/wheel/EventMilestone.h"

#include <string>

#include "engine/log/Log.h"

int CurrentMilestoneIndex(const RouletteRewardSettings& milestones, int storedIndex) {
  if (storedIndex >= 0 && storedIndex < static_cast<int>(milestones.datas.size())) return storedIndex;
  engine::Log::Warning("Stored milestone index " + std::to_string(storedIndex) + " is outside the " +
                       std::to_string(milestones.datas.size()) + " milestones: the first one is used");
  return 0;
}
