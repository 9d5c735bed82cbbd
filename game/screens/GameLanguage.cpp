/*
 * Looks a name up in the EnumNames table and turns a miss into a warning and English, sparing
 * callers an error path.
 */
#include "game/screens/GameLanguage.h"

#include <string>

#include "engine/log/Log.h"

GameLanguage GameLanguageFromName(std::string_view name, std::string_view source) {
  if (const auto language = EnumFromName<GameLanguage>(name)) return *language;
  engine::Log::Warning("Unknown language name \"" + std::string(name) + "\" in " + std::string(source) +
                       ": English is used");
  return GameLanguage::English;
}
