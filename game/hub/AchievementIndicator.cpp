/*
 * Sets the badge by asking the provider whether a main achievement's reward is waiting, again
 * after each state change; until Construct supplies the provider, UpdateView leaves the badge as
 * it is.
 */
#include "game/hub/AchievementIndicator.h"

#include "game/achievements/AchievementMessages.h"

AchievementIndicator::AchievementIndicator(engine::Node& owner, engine::Bus& bus) : Indicator(owner, bus) {}

void AchievementIndicator::Construct(AchievementsProvider& achievementsProvider) {
  _achievementsProvider = &achievementsProvider;
  _subscriptions += _bus.Subscribe<AchievementStateChangedMessage>(
      [this](const AchievementStateChangedMessage&) { UpdateView(); });
}

void AchievementIndicator::UpdateView() {
  if (_achievementsProvider) indicator.active = _achievementsProvider->IsAnyMainAchievementWaitingForReward();
}
