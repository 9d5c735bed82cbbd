/*
 * Looks up a resource type's display record in a copy of the list taken at construction, so later
 * changes to the caller's list are not seen here.
 */
#include "game/core/ResourceDataProvider.h"

#include <algorithm>
#include "engine/data/DataError.h"
#include <string>

ResourceDataProvider::ResourceDataProvider(const std::vector<ResourceData>& settings) : _resourceSettings(settings) {}

const ResourceData& ResourceDataProvider::GetResourceData(ResourceType type) const {
  const auto found = std::ranges::find(_resourceSettings, type, &ResourceData::type);
  if (found == _resourceSettings.end()) {
    throw engine::DataError("No ResourceData configured for resource type " + NameOrNumber(type));
  }
  return *found;
}
