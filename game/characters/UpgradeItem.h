#pragma once
// One upgrade item (a gift), always paid in Money.

#include <string>

#include "engine/render/Sprite.h"

struct UpgradeItem {
  std::string caption{};  // localisation key, and the item's identity in the save
  engine::Sprite icon{};
  int price = 0;
};

// Buying the flat item at position i selects room background i.
struct FlatUpgradeItem : UpgradeItem {
  engine::Sprite background{};
};
