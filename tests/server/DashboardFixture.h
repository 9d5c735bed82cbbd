#pragma once
// A small world of analytics events whose dashboard figures are worked out by hand: ten players
// over nine days from 2026-12-01 (see DashboardFixture.cpp for who does what).

#include <cstdint>
#include <string>
#include <vector>

#include "server/store/Store.h"

namespace server {

// 2026-12-01, the fixture's first day, as days since 1970-01-01.
std::int64_t FixtureFirstDay();

// The events, each stamped with its own time and received days later (they were sent late), but
// for one whose time cannot be read: it counts on the day it was received.
std::vector<AnalyticsEvent> DashboardFixtureEvents();

}  // namespace server
