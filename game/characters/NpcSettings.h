#pragma once
// One authored character record (content/Characters/<file>.json); the array order is the
// character order everywhere. So far it holds what the loading phase hands over: the content
// items, their animated versions and the flat's room backgrounds. The portrait, the wardrobe and
// the other upgrade groups join it with the character controller.

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/characters/AnimatedNpcContent.h"
#include "game/characters/NpcContent.h"

// One item of the flat upgrade group; buying the item at position i selects room background i.
struct FlatUpgradeItem {
  engine::Sprite background{};
};

struct FlatUpgrade {
  std::vector<FlatUpgradeItem> upgrades{};
};

struct NpcSettings {
  std::string id{};                                 // unique; the key of every per-character save entry
  std::vector<NpcContent> content{};                // in unlock order
  std::vector<AnimatedNpcContent> animatedContent{};  // the moving versions of video items
  FlatUpgrade FlatUpgrades{};
};
