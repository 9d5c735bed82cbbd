#pragma once
// Turns the game's messages into product-analytics events, and keeps the player's history in the
// save: the registration day and the number of distinct days played (server time).

#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "game/core/TypedStorage.h"

class AnalyticsController {
 public:
  static constexpr const char* RegistrationDateKey = "reg_date";
  static constexpr const char* DaysInGameDateKey = "days_in_game_date";
  static constexpr const char* DaysInGameCountKey = "days_in_game_count";
  static constexpr double interval = 60.0;  // seconds between two checks for a new day

  AnalyticsController(engine::Bus& bus, engine::FrameLoop& loop);
  AnalyticsController(const AnalyticsController&) = delete;
  AnalyticsController& operator=(const AnalyticsController&) = delete;

  // Whole days from the registration day to today; 0 on the registration day.
  int GetDaysAfterRegistration() const;
  int GetDaysInGameCount() const;

 private:
  void OnSavesLoaded();
  // Counts today once: the first check of every calendar day the game runs.
  void CountDayInGame();

  engine::FrameLoop& _loop;
  StringStorage<std::string> _stringStorage;
  IntStorage<std::string> _intStorage;
  engine::TimerHandle _dayTimer;
  engine::DisposableBag _subscriptions;
};
