#pragma once
// The days a run is given and reports in: "YYYY-MM-DD", midnight UTC.

#include <optional>
#include <string>
#include <string_view>

#include "tools/sim/player/PlayerSimulation.h"

namespace sim {

// Midnight UTC of "YYYY-MM-DD"; none for any other text or a day that does not exist.
std::optional<SimulatedTime> ParseDay(std::string_view text);
// "YYYY-MM-DD" of the day `time` falls on, in UTC.
std::string FormatDay(SimulatedTime time);

}  // namespace sim
