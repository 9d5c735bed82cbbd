/*
 * Keeps the unlock moment both as a time to compare with the clock and as text in the save,
 * changing the two together through one setter. A LoadSavesReques fills them in; a claim rewrites
 * them, arms the timer and only then tells the bus. The timer's callback checks the clock again
 * before it publishes, so a timer that fires early leads to a further wait and not to an early
 * unlock.
 */
#include "game/daily/DailyRewardController.h"

#include <optional>

#include "engine/data/TimeSpan.h"
#include "engine/log/Log.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/StartupMessages.h"
#include "game/daily/DailyMessages.h"

namespace {

// With an unlock at 12:00:00 the day already counts as available at 11:59:59.
constexpr engine::TimeSpan kUnlockSlack(0, 0, 1);
constexpr engine::TimeSpan kUnlockDelay(1, 0, 0, 0);

}  // namespace

DailyRewardController::DailyRewardController(const DailyRewardSettings& dailyRewardSettings, engine::Bus& bus,
                                             engine::FrameLoop& loop)
    : _dailyRewardSettings(dailyRewardSettings),
      _bus(bus),
      _loop(loop),
      nextDailyReward(bus, ""),
      dailyRewardIndex(bus, "") {
  _subscriptions += bus.Subscribe<LoadSavesReques>([this](const LoadSavesReques&) { Initialize(); });
}

void DailyRewardController::Initialize() {
  // StartTimer leaves a pending timer alone, so without this a second load would go on waiting for
  // the previous save's unlock.
  _timer.Cancel();
  const std::string stored = nextDailyReward.Get(NextDailyRewardKey);
  const std::optional<engine::DateTime> time = engine::DateTime::ParseStored(stored);
  if (time) {
    nextDailyRewardTime = *time;
  } else {
    // Empty text means nothing was stored yet and is no cause for a warning; only text that fails
    // to parse is logged.
    if (!stored.empty()) {
      engine::Log::Warning("Unreadable " + std::string(NextDailyRewardKey) + " '" + stored +
                           "': the daily reward is available now");
    }
    SetNextDailyRewardTime(DataTimeLoader::CurrentTime());
  }

  // With 7 days the valid range is 0 to 6, so a stored 7 or -1 becomes 0. The unlock time read
  // above is kept.
  const int index = GetDailyRewardIndex();
  if (index < 0 || index >= _dailyRewardSettings.DaysCount()) {
    engine::Log::Warning(std::string(DailyRewardDayKey) + " " + std::to_string(index) + " is outside the " +
                         std::to_string(_dailyRewardSettings.DaysCount()) + " days: back to day 1");
    dailyRewardIndex.Set(DailyRewardDayKey, 0);
  }
  if (!IsBonusAvailable()) StartTimer();
}

bool DailyRewardController::IsBonusAvailable() const {
  return DataTimeLoader::CurrentTime() + kUnlockSlack >= nextDailyRewardTime;
}

// Does not check that the day is available: the caller does that first. With 7 days, a claim at
// index 6 stores 7 for a moment, and ResetProgress puts it back to 0. The message goes last, so
// that its subscribers read the new day and unlock time.
void DailyRewardController::UpdateDailyRewardTime() {
  SetNextDailyRewardTime(DataTimeLoader::CurrentTime() + kUnlockDelay);
  const int index = GetDailyRewardIndex() + 1;
  dailyRewardIndex.Set(DailyRewardDayKey, index);
  if (index >= _dailyRewardSettings.DaysCount()) ResetProgress();
  StartTimer();
  _bus.Publish(DailyRewardClaimedMessage{});
}

void DailyRewardController::ResetProgress() {
  dailyRewardIndex.Set(DailyRewardDayKey, 0);
  SetNextDailyRewardTime(DataTimeLoader::CurrentTime() + kUnlockDelay);
}

int DailyRewardController::GetDailyRewardIndex() const { return dailyRewardIndex.Get(DailyRewardDayKey); }

void DailyRewardController::StartTimer() {
  if (_timer.Active()) return;
  const engine::TimeSpan left = nextDailyRewardTime - DataTimeLoader::CurrentTime();
  _timer = _loop.After(left.TotalSeconds(), [this] { OnUnlockTime(); });
}

void DailyRewardController::SetNextDailyRewardTime(engine::DateTime time) {
  nextDailyRewardTime = time;
  nextDailyReward.Set(NextDailyRewardKey, time.ToStoredText());
}

// The timer measured the wait on the game's own time; the unlock may still lie ahead when the
// server clock fetched again meanwhile lags, or when a claim in the second of slack moved it a day
// on. Then the timer waits for the rest.
void DailyRewardController::OnUnlockTime() {
  if (!IsBonusAvailable()) {
    // Relies on a fired timer no longer counting as active; otherwise StartTimer would return
    // without arming the rest of the wait.
    StartTimer();
    return;
  }
  _bus.Publish(DailyRewardRequest{});
}
