/*
 * Writes the counters in two ways: the whole wallet at once, or one counter step by step through a
 * tween that calls FillText.
 */
#include "game/achievements/AchievementProgressShow.h"

#include <cstdint>
#include <string>

#include "engine/log/Log.h"

AchievementProgressShow::AchievementProgressShow(engine::Text& dollarsText, engine::Text& crystalsText,
                                                 engine::Text& energyText, engine::Bus& bus, engine::FrameLoop& loop)
    : dollarsText(dollarsText), crystalsText(crystalsText), energyText(energyText), _loop(loop) {
  _subscriptions += bus.Subscribe<AchievementProgressShowRequest>(
      [this](const AchievementProgressShowRequest& m) { OnProgressShow(m); });
}

// Construct must have been called before this, as the wallet pointer starts out null.
void AchievementProgressShow::UpdateTextValues() { _counters.ShowWallet(*_userData); }

void AchievementProgressShow::FillText(ResourceType type, int value) {
  if (!_counters.Show(type, value)) engine::Log::Error(NotFoundLog + NameOrNumber(type));
}

// The tween's progress ends exactly at 1, so the last write is the end value itself.
void AchievementProgressShow::OnProgressShow(const AchievementProgressShowRequest& request) {
  const ResourceType type = request.resourceType;
  const std::int64_t start = request.startValue;
  // Widened before subtracting, since the difference of two ints may not fit in an int.
  const std::int64_t change = std::int64_t{request.endValue} - start;
  // Counting from 100 to 300, a progress of 0.25 shows 150. The product is taken in double, which
  // holds every such difference exactly; a float would round large ones.
  _countUps += _loop.Play(engine::Tween(0.f, 1.f, defaultLertDuration, [this, type, start, change](float progress) {
    FillText(type, static_cast<int>(start + static_cast<std::int64_t>(static_cast<double>(change) * progress)));
  }));
}
