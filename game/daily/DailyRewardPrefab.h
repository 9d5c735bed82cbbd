#pragma once
// One reward line of a day's panel: the resource's icon and how many ("1K").
//
//   DailyRewardPrefab_<i>
//     rewardIcon
//     rewardCountText

#include <string>

#include "engine/render/Sprite.h"
#include "engine/time/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

class DailyRewardPrefab {
 public:
  // Side by side: the icon on the left of the count (a regular day's lines, one under another).
  // Stacked: the icon over the count (the last day's lines, in a row).
  enum class Arrangement { SideBySide, Stacked };

  DailyRewardPrefab(engine::Node& parent, std::string name, Arrangement arrangement);
  DailyRewardPrefab(const DailyRewardPrefab&) = delete;
  DailyRewardPrefab& operator=(const DailyRewardPrefab&) = delete;

  void Init(engine::Sprite icon, std::string text);

  static engine::Vec2 Size(Arrangement arrangement);

  engine::Node& root;
  engine::Image& rewardIcon;
  engine::Text& rewardCountText;
};
