#pragma once
// Where the player's data lives when no folder is given: $XDG_DATA_HOME/heartline, else
// ~/.local/share/heartline. Throws std::runtime_error when neither variable is set.

#include <filesystem>

std::filesystem::path DefaultDataFolder();
