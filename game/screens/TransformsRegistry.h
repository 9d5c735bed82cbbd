#pragma once
// View nodes by name, for code that must reach a node it did not build (the tutorial finds what
// it highlights here). Main thread only.

#include <string>

#include "engine/ui/Node.h"

class TransformsRegistry {
 public:
  // Adds, or replaces what `key` mapped to.
  static void Register(engine::Node& transform, const std::string& key);
  // Only while `key` still maps to this same node, so a replaced registration stays.
  static void Remove(const engine::Node& transform, const std::string& key);
  static void Remove(const std::string& key);
  // The node, or nullptr (logged) when the key is unknown or its node has been destroyed.
  static engine::Node* Get(const std::string& key);

 private:
  friend class ProcessState;  // empties the registry with the rest of the process's state
  static void Reset();
};
