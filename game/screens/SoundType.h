/*
 * Numbers the game's sounds and gives each its name as text through EnumNames. The enum and the
 * table are separate lists, so a new sound needs both a member and a row; the array's length
 * follows from its rows.
 */
#pragma once
// The game's sounds, as the audio controller's authored clips name them.

#include "protocol/EnumNames.h"

enum class SoundType {
  BackgroundMusic = 0,
  ButtonClick = 1,
  BottleSpinning = 2,
  ChangingClothes = 3,
  PhotoOpen = 4,
  GiftGiven = 5,
  Jackpot = 6,
  RouletteReward = 7,
};

template <>
struct EnumNames<SoundType> {
  static constexpr auto names = std::to_array<EnumName<SoundType>>({
      {SoundType::BackgroundMusic, "BackgroundMusic"},
      {SoundType::ButtonClick, "ButtonClick"},
      {SoundType::BottleSpinning, "BottleSpinning"},
      {SoundType::ChangingClothes, "ChangingClothes"},
      {SoundType::PhotoOpen, "PhotoOpen"},
      {SoundType::GiftGiven, "GiftGiven"},
      {SoundType::Jackpot, "Jackpot"},
      {SoundType::RouletteReward, "RouletteReward"},
  });
};
