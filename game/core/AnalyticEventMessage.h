#pragma once
// One product-analytics event; which fields matter depends on analyticEventType.

#include <string>

#include "game/core/AnalyticEventType.h"
#include "protocol/ResourceType.h"

struct AnalyticEventMessage {
  AnalyticEventType analyticEventType = AnalyticEventType::LoadingGameComplete;
  int step_id = 0;  // loading step
  int loading_time = 0;
  int step_time = 0;
  int bank_source_id = 0;
  int bank_item_id = 0;
  int daily_bonus_id = 0;
  int real_day_playing = 0;
  ResourceType reward_type = ResourceType::Default;
  int reward_amount = 0;
  int multiplier = 0;  // wheel bet
  int run_in_row = 0;
  int count = 0;       // amount spent
  int event_id = 0;
  int event_round = 0;
  int event_cycle = 0;
  std::string purchase{};  // what was bought
  std::string offer_id{};
};
