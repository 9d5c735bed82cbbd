#pragma once
// The daily reward's authored table (Settings/DailyRewardSettings.json): one entry per day, in
// day order, each with the rewards that day pays. The number of days is the table's length.

#include <vector>

#include "engine/render/Sprite.h"
#include "protocol/ResourceType.h"

// One reward of a day.
struct DailyRewardData {
  ResourceType resourceType = ResourceType::Default;  // Money, Energy or Crystals
  engine::Sprite sprite{};                             // the reward's icon
  int count = 0;                                       // at least 1
};

// The rewards of one day, paid in this order.
struct DailyRewardsDatas {
  std::vector<DailyRewardData> rewardsDatas;  // at least one
};

struct DailyRewardSettings {
  std::vector<DailyRewardsDatas> dailyRewardsDatas;  // one per day, never empty

  int DaysCount() const { return static_cast<int>(dailyRewardsDatas.size()); }
};
