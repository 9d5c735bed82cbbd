/*
 * Finds a resource type's authored icon by linear search and returns a reference into the
 * settings' own list, valid while that list is unchanged.
 */
#include "game/core/GameSettings.h"

#include <algorithm>
#include <string>

#include "engine/data/DataError.h"

const engine::Sprite& GameSettings::GetResourceSprite(ResourceType type) const {
  const auto found = std::ranges::find(resourcesRewardData, type, &ResourcesRewardData::resourceType);
  if (found == resourcesRewardData.end()) {
    throw engine::DataError("GameSettings: resourcesRewardData has no entry for resource type " + NameOrNumber(type));
  }
  return found->iconSprire;
}
