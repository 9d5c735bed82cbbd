/*
 * Turns the daily reward's JSON into a DailyRewardSettings in nested passes: the lambda reads the
 * table, ReadDay one day of it and ReadReward one reward of a day. Each level checks what it has
 * just read and reports a bad value through Fail on its own SettingsObject, so the error points at
 * the entry that caused it. A table that comes back needs no further checks for empty lists or
 * counts.
 */
#include "game/daily/DailyRewardSettingsReader.h"

#include <string>

#include "game/core/SettingsObject.h"

namespace {

DailyRewardData ReadReward(const SettingsObject& from) {
  DailyRewardData data{
      .resourceType = from.Get<ResourceType>("resourceType"),
      .sprite = from.Get<engine::Sprite>("sprite"),
      .count = from.Get<int>("count"),
  };
  // The wallet holds these three; event points live outside it.
  if (data.resourceType != ResourceType::Money && data.resourceType != ResourceType::Energy &&
      data.resourceType != ResourceType::Crystals) {
    from.Fail("resourceType", "a day pays Money, Energy or Crystals, not " + std::string(ToString(data.resourceType)));
  }
  if (data.sprite.IsEmpty()) from.Fail("sprite", "must name a picture");
  // Zero is refused along with negatives, so a listed reward adds something to the wallet.
  if (data.count < 1) from.Fail("count", "expected at least 1, got " + std::to_string(data.count));
  return data;
}

DailyRewardsDatas ReadDay(const SettingsObject& from) {
  DailyRewardsDatas day{.rewardsDatas = from.GetArray("rewardsDatas", ReadReward)};
  if (day.rewardsDatas.empty()) from.Fail("rewardsDatas", "a day pays at least one reward");
  return day;
}

}  // namespace

DailyRewardSettings DailyRewardSettingsReader::Read(const std::filesystem::path& file) {
  return ReadSettingsFile(file, [](const SettingsObject& from) {
    DailyRewardSettings settings{.dailyRewardsDatas = from.GetArray("dailyRewardsDatas", ReadDay)};
    if (settings.dailyRewardsDatas.empty()) {
      from.Fail("dailyRewardsDatas", "no days: the daily reward needs at least one");
    }
    return settings;
  });
}
