#pragma once
// Reads the authored tutorial steps (Settings/TutorialSettings.json): {"tutorialDatas": [ ... ]},
// each step with the TutorialData fields, steps by member name, vectors as {"x": .., "y": ..}.

#include <filesystem>

#include "game/tutorial/TutorialSettings.h"

namespace TutorialSettingsReader {

// Throws engine::DataError naming the file and the field of anything missing or malformed.
TutorialSettings Read(const std::filesystem::path& file);

}  // namespace TutorialSettingsReader
