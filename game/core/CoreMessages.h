#pragma once
// Bus records that many subsystems share: the save, the wallet, the load signals and the room shown.

#include "game/core/RoomType.h"
#include "protocol/ResourceType.h"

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

// Switches the room shown behind the screens.
struct RoomStatusChangeRequest {
  RoomType roomType = RoomType::Main;
};
