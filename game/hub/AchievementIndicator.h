#pragma once
// The achievement button's badge: shown while some achievement has a completed level to collect.
// Besides the counted wallet changes every badge follows, it looks again whenever an achievement
// completes a level (by a gift or a cloth too) or has one collected.

#include "engine/bus/Bus.h"
#include "engine/ui/Node.h"
#include "game/achievements/AchievementsProvider.h"
#include "game/hub/Indicator.h"

class AchievementIndicator : public Indicator {
 public:
  AchievementIndicator(engine::Node& owner, engine::Bus& bus);

  void Construct(AchievementsProvider& achievementsProvider);

  void UpdateView() override;

 private:
  AchievementsProvider* _achievementsProvider = nullptr;
};
