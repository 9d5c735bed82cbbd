#pragma once
// Energy regeneration. While energy is below the maximum, amountEnergyRestored comes back every
// energyRecoveryTime seconds. The start of the current interval is kept in the save, so the time
// spent away is credited once the save is loaded: whole intervals, up to the maximum, the part
// of an interval already elapsed carried over. While the game runs, one one-shot timer on the
// frame loop waits for the end of the current interval. Every time is the server clock
// (DataTimeLoader::CurrentTime).
//
//   Full        energy at or above the maximum, no timer
//   Recovering  a timer is pending; energy dropping below the maximum starts the interval then

#include <cstdint>
#include <optional>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/TimerHandle.h"
#include "game/core/CoreMessages.h"
#include "game/core/GameSettings.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserData.h"

class EnergyRecoveryProvider {
 public:
  static constexpr const char* LastEnergyResurrectionTimeKey = "last_energy_resurrection_time";

  EnergyRecoveryProvider(UserData& userData, const GameSettings& gameSettings, engine::Bus& bus,
                         engine::FrameLoop& loop);
  EnergyRecoveryProvider(const EnergyRecoveryProvider&) = delete;
  EnergyRecoveryProvider& operator=(const EnergyRecoveryProvider&) = delete;

  int EnergyCount() const;
  int MaxEnergy() const { return _gameSettings.maxValueEnergy; }
  bool IsFull() const { return EnergyCount() >= MaxEnergy(); }

  // The stored start of the current interval; the current server time when none is stored, or
  // when the stored text cannot be read (logged).
  engine::DateTime EnergyResurrectionTimePoint() const;
  void SetEnergyResurrectionTimePoint(engine::DateTime time);

  // Zero when full; else until the running timer's interval ends (negative once it is over), or
  // the whole interval when energy has just dropped from full and none is under way yet.
  engine::TimeSpan TimeLeftToResurrection() const;

  // The offline catch-up, then the timer.
  void Initialize();
  // Credits the whole intervals since the stored start, up to the maximum, and moves the start
  // past them. A start later than now (the clock went back) counts nothing and restarts from now.
  void CheckMissedResurrections();
  // Full: no timer. Otherwise a timer for the end of the current interval, unless one is pending.
  void RefreshResurrectionTimer();
  // Energy written by anyone once the main scene loads: the interval starts when energy drops
  // from full, and the timer stops when energy reaches the maximum.
  void OnEnergyCountChanged(const ResourceChanged& message);

 private:
  engine::TimeSpan RecoveryInterval() const;
  // Credits the intervals passed since the stored start, at least `minimumIntervals`.
  void Resurrect(std::int64_t minimumIntervals);
  void OnResurrectionTime();

  UserData& _userData;
  const GameSettings& _gameSettings;
  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  StringStorage<std::string> timeStorage;
  // Pending from the moment it is set until it is cleared, also while its own callback runs.
  std::optional<engine::TimerHandle> _timer;
  engine::DateTime _lastTimerRunTime;  // the interval start the pending timer counts from
  engine::DisposableBag disposables;
};
