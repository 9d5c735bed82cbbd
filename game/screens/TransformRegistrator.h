#pragma once
// Keeps a node in the TransformsRegistry under `key` for as long as this object lives.

#include <string>
#include <utility>

#include "engine/ui/Node.h"
#include "game/screens/TransformsRegistry.h"

class TransformRegistrator {
 public:
  TransformRegistrator(engine::Node& transform, std::string key) : key(std::move(key)), _transform(transform) {
    TransformsRegistry::Register(_transform, this->key);
  }
  TransformRegistrator(const TransformRegistrator&) = delete;
  TransformRegistrator& operator=(const TransformRegistrator&) = delete;
  // Leaves a newer registration under the same key alone.
  ~TransformRegistrator() { TransformsRegistry::Remove(_transform, key); }

  const std::string key;

 private:
  engine::Node& _transform;  // compared by address only, so it may already be gone
};
