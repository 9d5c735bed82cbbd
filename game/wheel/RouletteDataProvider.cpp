#include "game/wheel/RouletteDataProvider.h"

#include "game/wheel/WheelMessages.h"

RouletteDataProvider::RouletteDataProvider(RouletteSettings& settings, ResourceManager& resourceManager,
                                           engine::Bus& bus)
    : rouletteSettings(settings), _resourceManager(resourceManager), eventCycle(bus, "") {
  _subscriptions += bus.Subscribe<EventTimerUpdateRequest>([this](const EventTimerUpdateRequest&) { OnEventTimerUpdate(); });
}

engine::Sprite RouletteDataProvider::GetEventRewardSprite(ResourceType type) const {
  for (const EventRewardData& entry : rouletteSettings.eventRewardsDatas) {
    if (entry.rewardType == type) return entry.sprite;
  }
  return {};
}

int RouletteDataProvider::GetNextMaxEventIndex(int index) const {
  const int next = index + 1;
  return next < static_cast<int>(rouletteSettings.rouletteRewardSettings.datas.size()) ? next : 0;
}

void RouletteDataProvider::OnEventTimerUpdate() { eventCycle.Set(EventCycleKey, GetEventCycleIndex() + 1); }
