#pragma once
// One reward of a level on an achievement's row: the resource's picture over its amount.
//
//   AchievementReward_<i>    Size
//     icon
//     countText              the amount as a plain number

#include <string>

#include "engine/render/Sprite.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

class AchievementReward {
 public:
  static constexpr engine::Vec2 Size{104, 108};

  // Under `parent`, its top-left corner at `position`.
  AchievementReward(engine::Node& parent, std::string name, engine::Vec2 position);
  AchievementReward(const AchievementReward&) = delete;
  AchievementReward& operator=(const AchievementReward&) = delete;

  void Init(engine::Sprite iconSprite, int rewardCount);

  engine::Node& root;
  engine::Image& icon;
  engine::Text& countText;
};
