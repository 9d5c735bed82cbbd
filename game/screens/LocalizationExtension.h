#pragma once
// For code that builds its texts itself (wheel cells, character names, speech bubbles):
//   label = LocalizationExtension::Localize("LuckyWheel.CellText.ENERGY");

#include <string>
#include <string_view>

#include "game/screens/LocalizationProvider.h"

class LocalizationExtension {
 public:
  // The text in the current language, with LocalizationProvider::GetText's fallbacks.
  static std::string Localize(std::string_view key) { return LocalizationProvider::GetText(key); }
};
