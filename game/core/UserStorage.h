#pragma once
// The player's whole save: one key-value record, current for the whole process.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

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

// Holds the current record. It is replaced wholesale (server load, developer reset, a new run),
// so nobody keeps the record itself: every read and write goes through Current() at the moment
// of the call. Shared ownership lets a holder of an older record keep it alive. Never null.
class UserStaticStorage {
 public:
  static const std::shared_ptr<UserStorage>& Current() { return _userStorage; }
  // Makes `record` the current one (an empty record by default).
  static void Replace(UserStorage record = {}) { _userStorage = std::make_shared<UserStorage>(std::move(record)); }

 private:
  static inline std::shared_ptr<UserStorage> _userStorage = std::make_shared<UserStorage>();
};
