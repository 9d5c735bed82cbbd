#pragma once
// Reads the wheel's authored tables (Settings/RouletteSettings.json) and checks what the wheel,
// the event bar and the event period rely on:
//
//   {"rewardEventValue": 2, "updateEventTime": 14400,
//    "rouletteRateSettings": {"datas": [{"rewardType": "Money", "degrees": 45, "spawnRate": 25,
//                                        "reward": 50}, ...]},
//    "rouletteRewardSettings": {"datas": [{"maxValue": 10, "rewardType": "Money", "rewardCount": 200}, ...]},
//    "eventRewardsDatas": [{"rewardType": "Money", "sprite": "Art/Icons/Money.svg"}, ...],
//    "jackpotWinSprite": "Art/Icons/Jackpot.svg"}
//
// The draw ranges of the cells (minSpawnProb, maxSpawnProb) are worked out by the wheel, not read.

#include <filesystem>

#include "game/wheel/RouletteSettings.h"

namespace RouletteSettingsReader {

// Throws engine::DataError naming the file and the field of anything missing, malformed or
// unusable: a cell angle that is not a whole number 0..359 or is another cell's, chances that do
// not add up to 100, no milestone, a milestone under 1 point or paying anything but Money, Energy
// or Crystals, a milestone reward without its icon, a period of 0 seconds or less.
RouletteSettings Read(const std::filesystem::path& file);

}  // namespace RouletteSettingsReader
