#pragma once
// The daily button's badge: shown exactly while a daily reward is there to claim. Besides the
// badges' own refreshes it follows the daily cycle itself: a day unlocking while the hub is up,
// and a claim.

#include "engine/bus/Bus.h"
#include "engine/ui/Node.h"
#include "game/daily/DailyRewardController.h"
#include "game/hub/Indicator.h"

class DailyRewardIndicator : public Indicator {
 public:
  DailyRewardIndicator(engine::Node& owner, engine::Bus& bus);

  void Construct(DailyRewardController& dailyRewardController);

  void UpdateView() override;

 private:
  DailyRewardController* _dailyRewardController = nullptr;
};
