#include "game/energy/EnergyRecoveryProvider.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/StartupMessages.h"
#include "game/energy/EnergyMessages.h"

EnergyRecoveryProvider::EnergyRecoveryProvider(UserData& userData, const GameSettings& gameSettings,
                                               engine::Bus& bus, engine::FrameLoop& loop)
    : _userData(userData), _gameSettings(gameSettings), _bus(bus), _loop(loop), timeStorage(bus, "") {
  disposables += bus.Subscribe<LoadSavesReques>([this](const LoadSavesReques&) { Initialize(); });
  disposables += bus.Subscribe<LoadMainSceneMessage>([this](const LoadMainSceneMessage&) {
    disposables += _bus.Subscribe<ResourceChanged>(
        [](const ResourceChanged& m) { return m.ResourceType == ResourceType::Energy; },
        [this](const ResourceChanged& m) { OnEnergyCountChanged(m); });
  });
}

int EnergyRecoveryProvider::EnergyCount() const { return _userData.Resources.Get(ResourceType::Energy, false); }

engine::DateTime EnergyRecoveryProvider::EnergyResurrectionTimePoint() const {
  const std::string stored = timeStorage.Get(LastEnergyResurrectionTimeKey);
  if (stored.empty()) return DataTimeLoader::CurrentTime();
  if (const auto time = engine::DateTime::ParseStored(stored)) return *time;
  engine::Log::Warning("Unreadable " + std::string(LastEnergyResurrectionTimeKey) + " '" + stored +
                       "': energy recovery counts from now");
  return DataTimeLoader::CurrentTime();
}

void EnergyRecoveryProvider::SetEnergyResurrectionTimePoint(engine::DateTime time) {
  timeStorage.Set(LastEnergyResurrectionTimeKey, time.ToStoredText());
}

engine::TimeSpan EnergyRecoveryProvider::TimeLeftToResurrection() const {
  if (IsFull()) return {};
  // Energy has just dropped from full (a view that heard of it first asks): the interval starts
  // as this service handles the drop.
  if (!_timer) return RecoveryInterval();
  return _lastTimerRunTime + RecoveryInterval() - DataTimeLoader::CurrentTime();
}

engine::TimeSpan EnergyRecoveryProvider::RecoveryInterval() const {
  return engine::TimeSpan(_gameSettings.energyRecoveryTime * engine::TimeSpan::TicksPerSecond);
}

void EnergyRecoveryProvider::Initialize() {
  CheckMissedResurrections();
  RefreshResurrectionTimer();
}

void EnergyRecoveryProvider::CheckMissedResurrections() { Resurrect(0); }

void EnergyRecoveryProvider::Resurrect(std::int64_t minimumIntervals) {
  if (IsFull()) return;
  const engine::DateTime now = DataTimeLoader::CurrentTime();
  const engine::DateTime start = EnergyResurrectionTimePoint();
  if (start > now) {  // the clock went back: nothing to count, the interval starts now
    SetEnergyResurrectionTimePoint(now);
    return;
  }
  // The cap counts intervals against missing units: exact when one unit comes per interval.
  const std::int64_t missing = std::int64_t{MaxEnergy()} - EnergyCount();
  const std::int64_t passed = (now - start).Ticks() / RecoveryInterval().Ticks();
  const std::int64_t intervals = std::min(std::max(passed, minimumIntervals), missing);
  if (intervals > 0) {
    const std::int64_t gain = std::min(intervals * _gameSettings.amountEnergyRestored, missing);
    _userData.Resources.Add(ResourceType::Energy, true, static_cast<int>(gain));
  }
  SetEnergyResurrectionTimePoint(start + engine::TimeSpan(intervals * RecoveryInterval().Ticks()));
}

void EnergyRecoveryProvider::RefreshResurrectionTimer() {
  if (IsFull()) {
    _timer.reset();
    return;
  }
  if (_timer) return;
  _lastTimerRunTime = EnergyResurrectionTimePoint();
  const engine::TimeSpan left = _lastTimerRunTime + RecoveryInterval() - DataTimeLoader::CurrentTime();
  _timer = _loop.After(left.TotalSeconds(), [this] { OnResurrectionTime(); });
}

void EnergyRecoveryProvider::OnResurrectionTime() {
  // The timer measured one interval on the game's own time, so at least one unit is due, even
  // when the server clock lags a step or was set back a little; a timer that ran late (the game
  // was suspended) credits every whole interval that has passed. The timer stays pending
  // meanwhile, so the credit does not restart the interval.
  Resurrect(1);
  _timer.reset();
  RefreshResurrectionTimer();
  _bus.Publish(EnergyCountChangedMessage{});
}

void EnergyRecoveryProvider::OnEnergyCountChanged(const ResourceChanged&) {
  if (!_timer) SetEnergyResurrectionTimePoint(DataTimeLoader::CurrentTime());
  RefreshResurrectionTimer();
}
