#pragma once
// Which milestone of the event bar the player works towards.

#include "game/wheel/RouletteSettings.h"

// The stored milestone index (MaxEventIndex) where it names an entry of the table. One outside it
// (a save from a longer table, or a broken one) cannot be read: it counts as absent, 0, and is
// logged. The table is never empty: its reader refuses that.
int CurrentMilestoneIndex(const RouletteRewardSettings& milestones, int storedIndex);
