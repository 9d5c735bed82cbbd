#pragma once
// The wheel prize presentation's authored pictures (Settings/AnimationSettings.json): the light
// rays and the effect picture behind each presented resource type, and the skeletons of the
// wheel's resource animator.

#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/render/Sprite.h"
#include "protocol/ResourceType.h"

struct RouletteAnimationData {
  ResourceType resourceType = ResourceType::Default;
  engine::Sprite sprite{};
};

struct AnimationSettings {
  std::vector<RouletteAnimationData> fXAnimationDatas;
  std::vector<RouletteAnimationData> raysAnimationData;
  engine::SkeletonData moneySkeleton;      // WheelResourceAnimator's money view
  engine::SkeletonData resourcesSkeleton;  // its resources view, one skin per prize

  // The sprite of the first entry of that type; empty when there is none.
  engine::Sprite GetRaysSprite(ResourceType type) const { return FirstOf(raysAnimationData, type); }
  engine::Sprite GetFXSprite(ResourceType type) const { return FirstOf(fXAnimationDatas, type); }

 private:
  static engine::Sprite FirstOf(const std::vector<RouletteAnimationData>& datas, ResourceType type) {
    for (const RouletteAnimationData& data : datas) {
      if (data.resourceType == type) return data.sprite;
    }
    return {};
  }
};
