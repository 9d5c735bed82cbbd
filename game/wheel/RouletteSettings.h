#pragma once
// The wheel's authored tables (Settings/RouletteSettings.json): one rate entry per cell, the event
// bar's milestones, the event points per bet unit and the length of an event period.

#include <vector>

#include "engine/render/Sprite.h"
#include "game/wheel/RouletteRewardType.h"
#include "protocol/ResourceType.h"

// One wheel cell: its angle, its chance and its base prize.
struct RouletteRateData {
  RouletteRewardType rewardType = RouletteRewardType::None;
  float degrees = 0;       // the cell's angle, a whole number in 0..359
  int spawnRate = 0;       // chance in percent; the table adds up to 100
  float minSpawnProb = 0;  // the inclusive range of draws 0..99 that select the cell,
  float maxSpawnProb = 0;  // computed when the wheel starts, never authored
  int reward = 0;          // base prize, multiplied by the bet
};

struct RouletteRateSettings {
  std::vector<RouletteRateData> datas;  // in cell order
};

// One milestone of the event bar.
struct RouletteRewardData {
  int maxValue = 0;  // event points that complete it
  ResourceType rewardType = ResourceType::Default;  // Money, Energy or Crystals
  int rewardCount = 0;  // not multiplied by the bet
};

struct RouletteRewardSettings {
  std::vector<RouletteRewardData> datas;  // in milestone order
};

// The icon the event bar shows for a milestone reward type.
struct EventRewardData {
  ResourceType rewardType = ResourceType::Default;
  engine::Sprite sprite{};
};

struct RouletteSettings {
  int rewardEventValue = 0;    // event points per bet unit won on an EventValue cell
  float updateEventTime = 0;   // seconds in one event period
  RouletteRateSettings rouletteRateSettings;
  RouletteRewardSettings rouletteRewardSettings;
  std::vector<EventRewardData> eventRewardsDatas;
  engine::Sprite jackpotWinSprite{};
};
