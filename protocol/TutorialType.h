/*
 * Ties each tutorial step's number to its text through a table in a specialisation of EnumNames.
 */
#pragma once
// The first-run tutorial steps; the member name is the step's stored key, the number is the one
// its analytics events carry.

#include <cstdint>

#include "protocol/EnumNames.h"

// Both the number and the name leave the program, so changing either for an existing step breaks
// the match with data already stored or sent. A new step takes an unused number.
enum class TutorialType : std::int32_t {
  None = 0,
  Greeting = 1,
  ChooseGirl = 2,
  MainUpgradeButton = 3,
  UpgradeScreen = 4,
  DialogueScreen = 5,
  MainGalleryButton = 6,
  GalleryContentButton = 7,
  GalleryBackButton = 8,
  MainRouletteButton = 9,
  RouletteSpinButton = 10,
};

template <>
struct EnumNames<TutorialType> {
  // The array takes its length from the rows, and the compiler does not notice a step without one.
  static constexpr auto names = std::to_array<EnumName<TutorialType>>({
      {TutorialType::None, "None"},
      {TutorialType::Greeting, "Greeting"},
      {TutorialType::ChooseGirl, "ChooseGirl"},
      {TutorialType::MainUpgradeButton, "MainUpgradeButton"},
      {TutorialType::UpgradeScreen, "UpgradeScreen"},
      {TutorialType::DialogueScreen, "DialogueScreen"},
      {TutorialType::MainGalleryButton, "MainGalleryButton"},
      {TutorialType::GalleryContentButton, "GalleryContentButton"},
      {TutorialType::GalleryBackButton, "GalleryBackButton"},
      {TutorialType::MainRouletteButton, "MainRouletteButton"},
      {TutorialType::RouletteSpinButton, "RouletteSpinButton"},
  });
};
