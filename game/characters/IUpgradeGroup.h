#pragma once
// An upgrade group seen through its common item type: the flat group's items are upgrade items
// too, so every group reads the same way.

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/characters/UpgradeItem.h"
#include "game/characters/UpgradeType.h"

class IUpgradeGroup {
 public:
  virtual ~IUpgradeGroup() = default;

  // The group's items in authored order, as views into the group.
  virtual std::vector<std::reference_wrapper<const UpgradeItem>> Upgrades() const = 0;
  virtual UpgradeType Type() const = 0;
  virtual const std::string& Id() const = 0;
  virtual const engine::Sprite& Icon() const = 0;
};
