#pragma once
// Reads the prize presentation's pictures (Settings/AnimationSettings.json):
//
//   {
//     "fXAnimationDatas": [{"resourceType": "Money", "sprite": "Art/Wheel/Prize/MoneyFX.svg"}, ...],
//     "raysAnimationData": [{"resourceType": "Money", "sprite": "Art/Wheel/Prize/MoneyRays.svg"}, ...],
//     "moneySkeleton": { skeleton data with the animations "win" and "jackpot" },
//     "resourcesSkeleton": { skeleton data with a skin per prize, and "start" and "collect" }
//   }
//
// Every type the wheel presents (Money, Crystals, Energy, EventValue, Jackpot) needs one entry in
// each list, with a picture; the skeletons need what WheelResourceAnimator plays.

#include <filesystem>

#include "game/wheel/AnimationSettings.h"

namespace AnimationSettingsReader {

// Throws engine::DataError naming the file and the field of anything missing or malformed.
AnimationSettings Read(const std::filesystem::path& file);

}  // namespace AnimationSettingsReader
