#pragma once
// What the loading phase hands to the content store, per character.

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/core/AnimatedNpcContent.h"
#include "game/core/NpcContent.h"

// A character's content list.
struct MainLoadedContentData {
  std::string characterId{};
  std::vector<NpcContent> loadedContent{};
};

// A character's room backgrounds, one slot per flat upgrade (an empty sprite is an empty slot).
struct MainLoadedBackgroundData {
  std::string characterId{};
  std::vector<engine::Sprite> backgrounds{};
};

// A character's animated content list.
struct AnimatedLoadedContentData {
  std::string characterId{};
  std::vector<AnimatedNpcContent> loadedAnimatedContent{};
};

// A single content item.
struct DefaultLoadedContentData {
  std::string characterId{};
  NpcContent loadedContent{};
};

// A single background.
struct DefaultLoadedBackgroundData {
  std::string characterId{};
  engine::Sprite background{};
};
