#include "game/analytics/AnalyticsController.h"

#include <algorithm>
#include <optional>

#include "engine/data/DateTime.h"
#include "game/core/CoreMessages.h"
#include "game/core/DataTimeLoader.h"

namespace {

engine::DateTime Today() { return DataTimeLoader::CurrentTime().Date(); }

// Both dates are written as the day at 00:00:00; an unreadable one reads as absent.
std::optional<engine::DateTime> ReadDate(const std::string& text) {
  return engine::DateTime::ParseExact(text, engine::DateTime::SortablePattern);
}

}  // namespace

AnalyticsController::AnalyticsController(engine::Bus& bus, engine::FrameLoop& loop)
    : _loop(loop), _stringStorage(bus, ""), _intStorage(bus, "") {
  _subscriptions += bus.Subscribe<LoadSavesReques>([this](const LoadSavesReques&) { OnSavesLoaded(); });
}

int AnalyticsController::GetDaysAfterRegistration() const {
  const auto registered = ReadDate(_stringStorage.Get(RegistrationDateKey));
  if (!registered) return 0;
  return std::max(0, (Today() - *registered).Days());
}

int AnalyticsController::GetDaysInGameCount() const { return _intStorage.Get(DaysInGameCountKey); }

void AnalyticsController::OnSavesLoaded() {
  if (!ReadDate(_stringStorage.Get(RegistrationDateKey))) {
    _stringStorage.Set(RegistrationDateKey, Today().ToString());
  }
  CountDayInGame();
  _dayTimer = _loop.Every(interval, [this] { CountDayInGame(); });
}

void AnalyticsController::CountDayInGame() {
  const engine::DateTime today = Today();
  const auto counted = ReadDate(_stringStorage.Get(DaysInGameDateKey));
  if (counted && today <= *counted) return;
  _intStorage.Set(DaysInGameCountKey, GetDaysInGameCount() + 1);
  _stringStorage.Set(DaysInGameDateKey, today.ToString());
}
