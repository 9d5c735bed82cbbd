#pragma once
// Look-ups into the wheel's tables, and the stored count of event periods ("event_cycle"). Each
// EventTimerUpdateRequest counts a period and empties the event bar (EventValue and MaxEventIndex
// back to 0, saved).

#include <string>

#include "engine/bus/Bus.h"
#include "engine/render/Sprite.h"
#include "game/core/ResourceManager.h"
#include "game/core/TypedStorage.h"
#include "game/wheel/RouletteSettings.h"

class RouletteDataProvider {
 public:
  static constexpr const char* EventCycleKey = "event_cycle";

  RouletteDataProvider(RouletteSettings& settings, ResourceManager& resourceManager, engine::Bus& bus);

  RouletteSettings& rouletteSettings;

  const RouletteRateSettings& GetRouletteRateSettings() const { return rouletteSettings.rouletteRateSettings; }
  const RouletteRewardSettings& GetRouletteRewardSettings() const { return rouletteSettings.rouletteRewardSettings; }
  // The icon of the first eventRewardsDatas entry of that type; none when there is no entry.
  engine::Sprite GetEventRewardSprite(ResourceType type) const;
  const engine::Sprite& GetJackpotSprite() const { return rouletteSettings.jackpotWinSprite; }
  // The milestone after `index`, wrapping to 0 after the last.
  int GetNextMaxEventIndex(int index) const;
  int GetEventCycleIndex() const { return eventCycle.Get(EventCycleKey); }

 private:
  void OnEventTimerUpdate();

  ResourceManager& _resourceManager;
  IntStorage<std::string> eventCycle;
  engine::DisposableBag _subscriptions;
};
