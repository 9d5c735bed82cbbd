#pragma once
// Per-character parameters kept in the save under "npc_params".

#include <string>

struct NPCParamsData {
  std::string itemId;  // the clothing item the character wears

  friend bool operator==(const NPCParamsData&, const NPCParamsData&) = default;
};
