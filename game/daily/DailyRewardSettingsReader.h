#pragma once
// Reads the daily reward's table (Settings/DailyRewardSettings.json):
//
//   {"dailyRewardsDatas": [
//      {"rewardsDatas": [{"resourceType": "Money", "sprite": "Art/Icons/Money.svg", "count": 200}]},
//      ...]}

#include <filesystem>

#include "game/daily/DailyRewardSettings.h"

namespace DailyRewardSettingsReader {

// Throws engine::DataError naming the file and the field of anything missing, malformed or
// unusable: no days (the screen needs at least the last day's panel), a day without rewards, a
// reward of anything but Money, Energy or Crystals, a count below 1, a reward without its icon.
DailyRewardSettings Read(const std::filesystem::path& file);

}  // namespace DailyRewardSettingsReader
