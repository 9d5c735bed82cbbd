#pragma once
// The panel at the top of the wheel screen: the money, crystals and energy counters and the event
// bar with the reward of the milestone it fills towards. The counters follow what the player
// sees, not the wallet: a spin lowers the energy counter at once, and a prize's counter rolls when
// its presentation says the prize has arrived (ShowProgress, ShowEventProgress). A full refresh
// from the wallet (UpdateTextValues) comes once the presentations are over, on ShowResourcesCount
// (energy bought) and, for the event bar alone, when a new event period starts.
//
//   rouletteProgress
//     dollarsCounter/{icon, dollarsText}, crystalsCounter/{icon, crystalsText}
//     energyCounter/{icon, energyText, energyBar/fillEnergyImage}
//     energyTimerSlot                 where the energy recovery countdown goes
//     eventBar
//       eventTitle, eventTimerSlot    the bar's caption and where the period countdown goes
//       eventTrack/fillEventImage, eventCountText ("12/30")
//       eventRewardImage, eventRewardCountText   the milestone's reward

#include <map>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/core/ResourceManager.h"
#include "game/screens/LocalizedText.h"
#include "game/wheel/RouletteDataProvider.h"

class RouletteProgress {
 public:
  RouletteProgress(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);
  RouletteProgress(const RouletteProgress&) = delete;
  RouletteProgress& operator=(const RouletteProgress&) = delete;

  // Listens, for the panel's lifetime, for ShowResourcesCount and EventTimerUpdateRequest.
  void Construct(ResourceManager& resourceManager, GameSettings& gameSettings,
                 RouletteDataProvider& rouletteDataProvider);

  // The three counters from the wallet.
  void UpdatetTextResourcesValues();
  // The event bar from the saved points and milestone.
  void UpdateTextEventValues();
  void UpdateTextValues();

  // Writes `value` into the counter of `type` (Jackpot is the money counter); any other type is
  // logged and changes nothing.
  void FillText(ResourceType type, float value);
  // Rolls the counter of `type` from `startValue` to `endValue` over defaultLertDuration; a new
  // roll of the same counter replaces the one under way.
  void ShowProgress(float startValue, float endValue, ResourceType type);
  void ShowEnergyProgress(float value) { FillText(ResourceType::Energy, value); }
  // Fills the bar by `rewardCount` points from `previousResourcesCount` at milestone
  // `previousMaxEventIndex`, one point per eventLerpDuration, moving on to the next milestone (its
  // reward shown, the bar empty) each time one is reached: the grant's arithmetic replayed.
  void ShowEventProgress(float rewardCount, float previousResourcesCount, int previousMaxEventIndex);

  engine::Image& panel;
  engine::Text& dollarsText;
  engine::Text& crystalsText;
  engine::Text& energyText;
  engine::Image& fillEnergyImage;
  engine::Node& energyTimerSlot;
  engine::Node& eventBar;
  engine::Node& eventTimerSlot;
  engine::Image& fillEventImage;
  engine::Text& eventCountText;
  engine::Image& eventRewardImage;
  engine::Text& eventRewardCountText;

  float defaultLertDuration = 0.5f;
  float eventLerpDuration = 0.5f;
  float energyLerpDuration = 0.5f;

 private:
  engine::Routine Roll(float startValue, float endValue, ResourceType type);
  engine::Routine EventProgress(float points, float previous, int index);
  // Counts the bar up from `startValue` to `endValue` of `maxValue`, one point at a time.
  engine::Routine FillEventBar(float startValue, float endValue, float maxValue);
  void ShowMilestoneReward(const RouletteRewardData& milestone);
  const RouletteRewardData& Milestone(int index) const;

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  engine::Text& _eventTitleText;
  LocalizedText _eventTitle;
  ResourceManager* _resourceManager = nullptr;
  GameSettings* _gameSettings = nullptr;
  RouletteDataProvider* _rouletteDataProvider = nullptr;
  std::map<ResourceType, engine::RoutineHandle> _rolls;
  engine::RoutineHandle _eventProgress;
  engine::DisposableBag _subscriptions;
};
