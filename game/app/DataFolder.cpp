#include "game/app/DataFolder.h"

#include <cstdlib>
#include <stdexcept>

std::filesystem::path DefaultDataFolder() {
  // An empty or relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / "heartline";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "heartline";
  }
  throw std::runtime_error("no data folder: set XDG_DATA_HOME or HOME, or pass --data-dir");
}
