#pragma once
// The authored localisation record (Settings/LocalizationSO.json): the dialogue file of each
// language, which the dialogue loads when the language changes.

#include <string>
#include <vector>

#include "game/screens/GameLanguage.h"

struct TranslateClass {
  GameLanguage lang = GameLanguage::English;
  std::string file;  // path under the content folder
  std::string text{};  // the file's whole text, read with the settings
};

struct LocalizationSO {
  std::vector<TranslateClass> translate;  // at most one entry per language
};
