#pragma once
// The moving version of a video content item: a short loop (its own skeleton-animation file) of
// the video's picture, played on repeat while the opened video is shown full size.

#include <string>

#include "engine/anim/SkeletonData.h"
#include "engine/render/Sprite.h"

struct AnimatedNpcContent {
  std::string id{};                  // the NpcContent.id it animates
  engine::Sprite content{};          // the still the loop moves: the picture of its default skin
  engine::SkeletonData animation{};  // the loop; its starting animation plays looped from the start
};
