/*
 * Holds one map for the whole process from key to node, each entry pairing the raw pointer with a
 * weak token of the node's life, so a lookup can tell a destroyed node without touching it.
 */
#include "game/screens/TransformsRegistry.h"

#include <memory>
#include <unordered_map>

#include "engine/log/Log.h"

namespace {

struct Entry {
  engine::Node* node;
  std::weak_ptr<const void> alive;  // a destroyed node is never handed out
};

// Built on first use, so a registration made during static initialisation already finds the map.
std::unordered_map<std::string, Entry>& Transforms() {
  static std::unordered_map<std::string, Entry> transforms;
  return transforms;
}

}  // namespace

void TransformsRegistry::Register(engine::Node& transform, const std::string& key) {
  Transforms().insert_or_assign(key, Entry{&transform, transform.LifeToken()});
}

void TransformsRegistry::Remove(const engine::Node& transform, const std::string& key) {
  const auto it = Transforms().find(key);
  if (it != Transforms().end() && it->second.node == &transform) Transforms().erase(it);
}

void TransformsRegistry::Remove(const std::string& key) { Transforms().erase(key); }

void TransformsRegistry::Reset() { Transforms().clear(); }

engine::Node* TransformsRegistry::Get(const std::string& key) {
  const auto it = Transforms().find(key);
  // An expired entry is reported like an unknown key and stays in the map until it is replaced or
  // removed.
  if (it == Transforms().end() || it->second.alive.expired()) {
    engine::Log::Warning("Key " + key + " not found");
    return nullptr;
  }
  return it->second.node;
}
