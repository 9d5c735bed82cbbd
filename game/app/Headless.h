#pragma once
// The headless boot: runs the game on the manual clock until the main scene has either released
// the game or shown the privacy popup, then quits as the operating system would.

#include "game/app/Game.h"

// Game time the boot may take before it counts as stuck.
inline constexpr double HeadlessBootLimit = 120.0;

// Prints one summary line on stdout; 0 when the boot got there and the save was left uploaded.
int RunHeadless(Game& game, double bootLimit = HeadlessBootLimit);
