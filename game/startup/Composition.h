#pragma once
// Fills the registry for a run: the bus, then the authored settings, then the services. The run's
// frame loop is bound before (the services set their timers on it).
// registry.Names() lists what was composed, in order.

#include <filesystem>

#include "engine/di/Registry.h"

// Throws engine::DataError for broken authored settings, engine::CompositionError for a
// service whose dependency is not bound.
void ComposeGame(engine::Registry& registry, const std::filesystem::path& contentDir);
