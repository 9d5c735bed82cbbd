#pragma once
// The bank's authored settings (Settings/BankSettings.json): the picture shown on every small item
// of one resource's bank.

#include <vector>

#include "engine/render/Sprite.h"
#include "protocol/ResourceType.h"

struct SmallOfferData {
  ResourceType type = ResourceType::Default;
  engine::Sprite icon{};
};

struct BankSettings {
  std::vector<SmallOfferData> smallOfferDatas;

  // The icon of the first entry of that type; empty when there is none (the packs of such a bank
  // show no picture).
  engine::Sprite GetSmallOfferIcon(ResourceType type) const {
    for (const SmallOfferData& data : smallOfferDatas) {
      if (data.type == type) return data.icon;
    }
    return {};
  }
};
