/*
 * Looks parameters up without creating them, and stores a change before announcing it, so
 * listeners read the new value.
 */
#include "engine/ui/Animator.h"

namespace engine {

bool Animator::GetBool(const std::string& name) const {
  const auto found = _bools.find(name);
  return found != _bools.end() && found->second;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (GetBool(name) == value) return;
  _bools[name] = value;
  boolChanged.Invoke(name, value);
}

}  // namespace engine
