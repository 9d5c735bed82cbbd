#pragma once
// The daily reward's progress: the day to claim next and the moment it unlocks, both in the save.
// A claim moves the unlock 24 hours on from the claim (not to a calendar midnight) and the day
// one on, back to day 1 after the last. Skipped days lose nothing: the next day in order waits.
// Every time is the server clock (DataTimeLoader::CurrentTime); while the game runs, one
// one-shot timer on the frame loop waits for the unlock and then publishes DailyRewardRequest.
//
//   Waiting    the unlock lies ahead; the timer is pending
//   Available  the unlock has passed (a new player's first day is available at once)

#include <string>

#include "engine/bus/Bus.h"
#include "engine/data/DateTime.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "game/core/TypedStorage.h"
#include "game/daily/DailyRewardSettings.h"

class DailyRewardController {
 public:
  static constexpr const char* DailyRewardDayKey = "daily_Reward_Index";
  static constexpr const char* NextDailyRewardKey = "next_daily_reward";

  // Reads the save on LoadSavesReques.
  DailyRewardController(const DailyRewardSettings& dailyRewardSettings, engine::Bus& bus, engine::FrameLoop& loop);
  DailyRewardController(const DailyRewardController&) = delete;
  DailyRewardController& operator=(const DailyRewardController&) = delete;

  // Reads the unlock time (none stored, or unreadable: now, so the day is available at once) and
  // the day (one outside the table: day 1), then waits for the unlock if it lies ahead.
  void Initialize();

  // The unlock is at most a second away: a timer that fires on the deadline sees the day.
  bool IsBonusAvailable() const;
  // Records a claim of the current day: the next one unlocks 24 hours from now.
  void UpdateDailyRewardTime();
  // Back to day 1, which unlocks 24 hours from now.
  void ResetProgress();

  int GetDailyRewardIndex() const;  // 0-based: the day to claim next
  engine::DateTime GetNextDailyRewardTime() const { return nextDailyRewardTime; }
  // Waits for the unlock, unless a timer already does.
  void StartTimer();

 private:
  void SetNextDailyRewardTime(engine::DateTime time);
  void OnUnlockTime();

  const DailyRewardSettings& _dailyRewardSettings;
  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  StringStorage<std::string> nextDailyReward;
  IntStorage<std::string> dailyRewardIndex;
  engine::DateTime nextDailyRewardTime;
  engine::TimerHandle _timer;  // pending until it fires
  engine::DisposableBag _subscriptions;
};
