#pragma once
// One content item of a character (a photo or a video), in unlock order.

#include <string>

#include "engine/render/Sprite.h"
#include "game/core/ContentType.h"
#include "protocol/ResourceType.h"

// The gallery reward carried by a content item.
struct RewardGalleryContentData {
  int count = 0;
  ResourceType type = ResourceType::Default;
};

struct NpcContent {
  std::string id{};                       // unique across all characters
  engine::Sprite preview{};               // the thumbnail; empty until the loading phase hands it over
  engine::Sprite content{};               // the full-size picture
  ContentType Type = ContentType::Photo;  // a Video is shown full size by its AnimatedNpcContent
  int cost = 0;                           // 0 or less: opens for free when unlocked
  ResourceType costType = ResourceType::Crystals;
  RewardGalleryContentData reward{};
};
