#pragma once
// The achievement screen's money, crystals and energy counters. They show the wallet when the
// screen opens and then count up to each collected reward's new amount as its burst lands
// (AchievementProgressShowRequest): over defaultLertDuration, every frame, cut to whole numbers,
// ending on the exact amount.

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimeBag.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementMessages.h"
#include "game/core/UserData.h"
#include "game/screens/ResourceCounters.h"
#include "protocol/ResourceType.h"

class AchievementProgressShow {
 public:
  static constexpr const char* NotFoundLog = "not found text: ";

  AchievementProgressShow(engine::Text& dollarsText, engine::Text& crystalsText, engine::Text& energyText,
                          engine::Bus& bus, engine::FrameLoop& loop);
  AchievementProgressShow(const AchievementProgressShow&) = delete;
  AchievementProgressShow& operator=(const AchievementProgressShow&) = delete;

  void Construct(UserData& userData) { _userData = &userData; }

  // The three counters as the wallet holds them now.
  void UpdateTextValues();
  // Writes `value` into the counter of `type`; a type without a counter is logged and written nowhere.
  void FillText(ResourceType type, int value);

  float defaultLertDuration = 0.5f;
  engine::Text& dollarsText;
  engine::Text& crystalsText;
  engine::Text& energyText;

 private:
  void OnProgressShow(const AchievementProgressShowRequest& request);

  engine::FrameLoop& _loop;
  ResourceCounters _counters{dollarsText, crystalsText, energyText};
  UserData* _userData = nullptr;
  engine::DisposableBag _subscriptions;
  engine::TimeBag _countUps;
};
