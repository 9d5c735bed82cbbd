#pragma once
// Finds the display record (icon, name) of a resource type.

#include <vector>

#include "game/core/ResourceData.h"
#include "protocol/ResourceType.h"

class ResourceDataProvider {
 public:
  explicit ResourceDataProvider(const std::vector<ResourceData>& settings);

  // The first record of that type. A type without a record is a configuration error: throws
  // engine::DataError naming the type.
  const ResourceData& GetResourceData(ResourceType type) const;

 private:
  std::vector<ResourceData> _resourceSettings;
};
