#pragma once
// The moving version of a video content item.

#include <string>

#include "engine/render/Sprite.h"

struct AnimatedNpcContent {
  std::string id{};          // the NpcContent.id it animates
  engine::Sprite content{};  // the animated asset, by its content path
};
