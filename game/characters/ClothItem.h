#pragma once
// One outfit of a character's wardrobe.

#include <string>

#include "game/characters/BuyItem.h"

struct ClothItem : BuyItem {
  std::string skinName{};    // the skin of the character's skeleton animation
  std::string captionKey{};  // localisation key of the cloth's name
};
