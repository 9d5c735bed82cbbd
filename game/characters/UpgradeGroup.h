/*
 * Stores a group's id, icon and items by concrete item type and shows them through IUpgradeGroup
 * as plain UpgradeItem references. The derived classes choose the item type and name the group.
 */
#pragma once
// The authored upgrade groups of a character: beauty, flat and education.

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/characters/IUpgradeGroup.h"
#include "game/characters/UpgradeItem.h"

template <class T>
class UpgradeGroup : public IUpgradeGroup {
 public:
  std::vector<std::reference_wrapper<const UpgradeItem>> Upgrades() const override {
    // The references point into upgrades, so a FlatUpgradeItem is not sliced. They die with the
    // group or when its vector changes.
    return {upgrades.begin(), upgrades.end()};
  }
  const std::string& Id() const override { return id; }
  const engine::Sprite& Icon() const override { return icon; }

  std::string id{};
  engine::Sprite icon{};
  std::vector<T> upgrades{};
};

class BeautyUpgrade : public UpgradeGroup<UpgradeItem> {
 public:
  UpgradeType Type() const override { return UpgradeType::Beauty; }
};

class EducationUpgrade : public UpgradeGroup<UpgradeItem> {
 public:
  UpgradeType Type() const override { return UpgradeType::Education; }
};

class FlatUpgrade : public UpgradeGroup<FlatUpgradeItem> {
 public:
  UpgradeType Type() const override { return UpgradeType::Flat; }
};
