#pragma once
// The shipped translation tables, parsed and in use, as a game has them after loading.

#include <string>

#include "engine/bus/Bus.h"
#include "game/screens/LocalizationProvider.h"

inline void UseShippedTexts(engine::Bus& bus) {
  LocalizationProvider::SetLocalizationFiles(
      LocalizationProvider::ReadLocalizationFiles(std::string(HEARTLINE_CONTENT_DIR) + "/Localization"));
  LocalizationProvider::Initialize(bus);
}
