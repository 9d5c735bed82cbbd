#pragma once
// Bus records of the core state: the save, the wallet and the load signals.

#include "game/core/ResourceType.h"

// The save changed; the save synchroniser queues an upload.
struct StorageRequest {};

// The save downloaded from the server is now the current record.
struct ServerDataLoadedRequest {};

// The server copy of the save is installed: services may read their saved state now.
struct LoadSavesReques {};

// A wallet amount was written (published after every wallet write).
struct ResourceChanged {
  int NewValue = 0;
  ::ResourceType ResourceType = ::ResourceType::Default;
};

// A counted wallet write raised an amount by `count` (at least 1).
struct ResourceEarnedMessage {
  ResourceType type = ResourceType::Default;
  int count = 0;
};

// A counted wallet write lowered an amount by `count` (a positive number).
struct ResourceWastedMessage {
  ResourceType type = ResourceType::Default;
  int count = 0;
};

// Energy was bought with crystals: resource counters redraw.
struct ShowResourcesCount {};
