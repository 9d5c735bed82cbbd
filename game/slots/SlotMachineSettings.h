#pragma once
// Where the slot machine's combination table is fetched from: a path on the game server
// ("/v1/slots/combinations") or an absolute address of a hosted document.

#include <string>

struct SlotMachineSettings {
  std::string jsonURL;
};
