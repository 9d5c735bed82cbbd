#pragma once
// Something the player buys for a resource.

#include <string>

#include "engine/render/Sprite.h"
#include "protocol/ResourceType.h"

struct BuyItem {
  std::string id{};  // unique; its status lives in the save under this id
  engine::Sprite icon{};
  int price = 0;
  ResourceType resourceType = ResourceType::Money;
};
