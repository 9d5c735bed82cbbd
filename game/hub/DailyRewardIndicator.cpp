/*
 * Copies the controller's answer on bonus availability into the badge whenever a reward request or
 * claim is published; until Construct supplies the controller, refreshes from the base's wallet
 * subscriptions change nothing.
 */
#include "game/hub/DailyRewardIndicator.h"

#include "game/daily/DailyMessages.h"

DailyRewardIndicator::DailyRewardIndicator(engine::Node& owner, engine::Bus& bus) : Indicator(owner, bus) {}

void DailyRewardIndicator::Construct(DailyRewardController& dailyRewardController) {
  _dailyRewardController = &dailyRewardController;
  _subscriptions += _bus.Subscribe<DailyRewardRequest>([this](const DailyRewardRequest&) { UpdateView(); });
  _subscriptions +=
      _bus.Subscribe<DailyRewardClaimedMessage>([this](const DailyRewardClaimedMessage&) { UpdateView(); });
}

void DailyRewardIndicator::UpdateView() {
  if (_dailyRewardController) indicator.active = _dailyRewardController->IsBonusAvailable();
}
