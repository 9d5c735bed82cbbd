#pragma once
// The save record's JSON text, as the game server keeps it:
//   {"intValues":{..},"floatValues":{..},"stringValues":{..},"npcParamsValues":{"k":{"itemId":".."}},
//    "resourcesValues":{"Money":250,..}}
//
// Reading is strict about types and lenient about absence: a missing or null member leaves its
// dictionary empty (a new player), but any value of the wrong type, an integer outside 32 bits,
// an integer written with a fraction part or exponent (5.0) and an unknown resource name throw
// SaveFormatError. Nothing is returned half-read. Unknown members are ignored.

#include <stdexcept>
#include <string>
#include <string_view>

#include "game/core/UserStorage.h"

class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Compact text, members in the order above. Each float is written in its shortest form
// (0.1f as 0.1). Throws SaveFormatError for a value no reader could take back: a float that is
// not finite, or a wallet entry that is not a ResourceType member. Text that is not valid UTF-8
// is written with U+FFFD in place of the broken bytes.
std::string ToJsonText(const UserStorage& storage);

UserStorage UserStorageFromJsonText(std::string_view text);
