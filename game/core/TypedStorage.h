#pragma once
// The typed save accessors. Each owns a prefix and reaches one dictionary of the current record
// at the moment of the call (never a cached record), so a replaced save is seen at once.
//
//   IntStorage<std::string> tutorial{bus, "tutorial"};
//   tutorial.Set("Greeting", 1);     // stored under "tutorial_Greeting_", publishes StorageRequest
//   tutorial.Get("Greeting");        // 1; a missing key reads 0 and creates nothing
//
// Every write publishes one StorageRequest, also when the value is unchanged. Reads publish
// nothing. A float that is not finite (NaN, infinity) is logged and stored as 0, so the record
// can always be written as save text.

#include <any>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/bus/Bus.h"
#include "engine/log/Log.h"
#include "game/core/NPCParamsData.h"
#include "game/core/CoreMessages.h"
#include "game/core/KeyText.h"
#include "game/core/PrefsBaseStorage.h"
#include "game/core/UserStorage.h"

// What every accessor shares: one dictionary of the record, writes that announce themselves.
template <StorageKey T, class Value, std::map<std::string, Value> UserStorage::*Values>
class DictionaryStorage : public PrefsBaseStorage {
 public:
  DictionaryStorage(engine::Bus& bus, std::string prefix) : PrefsBaseStorage(std::move(prefix), ""), _bus(bus) {}

  void Set(const T& key, Value value) {
    std::string stored = Key(ToKeyText(key));
    if constexpr (std::floating_point<Value>) {
      // No save text can hold it, so one would stop every later upload.
      if (!std::isfinite(value)) {
        engine::Log::Error("Not a finite number for " + stored + ": " + std::to_string(value) + ", 0 is stored");
        value = 0;
      }
    }
    Dictionary().insert_or_assign(std::move(stored), std::move(value));
    _bus.Publish(StorageRequest{});
  }

  bool HasKey(const std::string& key) const override { return Dictionary().contains(Key(key)); }

 protected:
  // The stored value or null; good until the next write.
  const Value* Find(const T& key) const {
    const auto& values = Dictionary();
    const auto found = values.find(Key(ToKeyText(key)));
    return found == values.end() ? nullptr : &found->second;
  }

 private:
  static std::map<std::string, Value>& Dictionary() { return (*UserStaticStorage::Current()).*Values; }

  engine::Bus& _bus;
};

// Plain values; a missing key reads as Value{} (0, 0.0, "").
template <StorageKey T, class Value, std::map<std::string, Value> UserStorage::*Values>
class ValueStorage : public DictionaryStorage<T, Value, Values> {
 public:
  using DictionaryStorage<T, Value, Values>::DictionaryStorage;

  Value Get(const T& key) const {
    const Value* found = this->Find(key);
    return found ? *found : Value{};
  }
};

template <StorageKey T>
using IntStorage = ValueStorage<T, int32_t, &UserStorage::intValues>;
template <StorageKey T>
using FloatStorage = ValueStorage<T, float, &UserStorage::floatValues>;
template <StorageKey T>
using StringStorage = ValueStorage<T, std::string, &UserStorage::stringValues>;

// Character parameter records; a missing key reads as nothing.
template <StorageKey T>
class UntypedStorage : public DictionaryStorage<T, NPCParamsData, &UserStorage::npcParamsValues> {
 public:
  using DictionaryStorage<T, NPCParamsData, &UserStorage::npcParamsValues>::DictionaryStorage;

  bool TryGet(const T& key, NPCParamsData& result) const {
    const NPCParamsData* found = this->Find(key);
    if (found) result = *found;
    return found != nullptr;
  }

  std::optional<NPCParamsData> GetNPCParamData(const T& key) const {
    const NPCParamsData* found = this->Find(key);
    return found ? std::optional(*found) : std::nullopt;
  }

  // The stored record as an untyped value; empty when missing.
  std::any GetUntyped(const T& key) const {
    const NPCParamsData* found = this->Find(key);
    return found ? std::any(*found) : std::any();
  }

  // Only an NPCParamsData is stored; anything else is logged and dropped, publishing nothing.
  void SetUntyped(const T& key, const std::any& value) {
    if (const auto* data = std::any_cast<NPCParamsData>(&value)) {
      this->Set(key, *data);
    } else {
      engine::Log::Error(KeyTypeName<T>() + " not found type");
    }
  }
};
