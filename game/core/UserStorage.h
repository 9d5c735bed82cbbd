#pragma once
// The player's whole save: one key-value record, current for the whole process.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/core/NPCParamsData.h"
#include "protocol/ResourceType.h"

struct UserStorage {
  std::map<std::string, int32_t> intValues;
  std::map<std::string, float> floatValues;
  std::map<std::string, std::string> stringValues;
  std::map<std::string, NPCParamsData> npcParamsValues;
  std::map<ResourceType, int32_t> resourcesValues;  // the wallet

  friend bool operator==(const UserStorage&, const UserStorage&) = default;
};

// Holds the current record. It is replaced wholesale (server load, developer reset), so nobody
// keeps a reference to the record itself; shared ownership lets queued uploads keep an older one
// alive. Never null.
class UserStaticStorage {
 public:
  static inline std::shared_ptr<UserStorage> _userStorage = std::make_shared<UserStorage>();
};
