#pragma once
// Creates the application-wide services, eagerly and in a fixed order: each constructor only
// takes its storages and subscriptions, and none reads the save before LoadSavesReques.

#include "engine/di/Registry.h"

class GlobalInstaller {
 public:
  // Needs the bus, the frame loop and the settings records bound first.
  static void InstallBindings(engine::Registry& registry);
};
