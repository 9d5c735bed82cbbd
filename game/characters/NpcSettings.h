#pragma once
// One authored character record (content/Characters/<file>.json); the array order is the
// character order everywhere.

#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/render/Sprite.h"
#include "game/core/AnimatedNpcContent.h"
#include "game/characters/ClothItem.h"
#include "game/characters/IUpgradeGroup.h"
#include "game/core/NpcContent.h"
#include "game/characters/UpgradeGroup.h"

struct NpcSettings {
  std::string id{};  // unique; the key of every per-character save entry
  engine::Sprite iconCharacter{};
  std::vector<ClothItem> clothes{};                   // entry 0 is the default outfit
  std::vector<NpcContent> content{};                  // in unlock order
  std::vector<AnimatedNpcContent> animatedContent{};  // the moving versions of video items
  EducationUpgrade EducationUpgrades{};
  FlatUpgrade FlatUpgrades{};
  BeautyUpgrade BeautyUpgrades{};
  engine::SkeletonData skeleton{};  // the figure in the room (its own file): a skin per cloth skinName

  // A new list on every call, always Beauty, Flat, Education; views into this record.
  std::vector<const IUpgradeGroup*> Upgrades() const { return {&BeautyUpgrades, &FlatUpgrades, &EducationUpgrades}; }
};
