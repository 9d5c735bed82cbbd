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

// A new period: one more cycle, and the event bar starts again from its first milestone. Done here,
// by a service, so it happens whether or not the wheel screen exists yet. An empty bar is left
// alone: every write queues an upload of the save.
void RouletteDataProvider::OnEventTimerUpdate() {
  eventCycle.Set(EventCycleKey, GetEventCycleIndex() + 1);
  if (_resourceManager.EventValue() != 0) _resourceManager.SetEventValue(0);
  if (_resourceManager.MaxEventIndex() != 0) _resourceManager.SetMaxEventIndex(0);
}
