#pragma once
// Authored display record of one resource type.

#include <string>

#include "engine/render/Sprite.h"
#include "protocol/ResourceType.h"

struct ResourceData {
  ResourceType type = ResourceType::Default;
  engine::Sprite icon;
  std::string name;
};
