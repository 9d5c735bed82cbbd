/*
 * Holds the registry's untyped half: the templates in the header reduce each object to a type, a
 * pointer and an optional owner, which Register stores.
 */
#include "engine/di/Registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

// "std::vector<X, std::allocator<X> >" reads better as "std::vector<X>".
std::string WithoutDefaultAllocators(std::string name) {
  static constexpr std::string_view marker = ", std::allocator<";
  for (auto at = name.find(marker); at != std::string::npos; at = name.find(marker, at)) {
    // Starts at 1 for the bracket inside the marker and ends past its match, so nested arguments
    // go too.
    int depth = 1;
    auto end = at + marker.size();
    for (; end < name.size() && depth > 0; ++end) depth += name[end] == '<' ? 1 : name[end] == '>' ? -1 : 0;
    // Also drop the space the demangler puts between closing brackets.
    if (end + 1 < name.size() && name[end] == ' ' && name[end + 1] == '>') ++end;
    name.erase(at, end - at);
  }
  return name;
}

}  // namespace

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates with malloc, hence std::free.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return WithoutDefaultAllocators(status == 0 && demangled ? demangled.get() : type.name());
}

// A vector promises no order of destruction, and later services may refer to earlier ones.
Registry::~Registry() {
  while (!owned_.empty()) owned_.pop_back();
}

void Registry::Register(const std::type_info& type, void* instance, std::unique_ptr<Holder> owner) {
  if (!instances_.emplace(type, instance).second) {
    throw CompositionError(TypeName(type) + " is registered twice");
  }
  // No owner means the object came through BindExternal.
  if (owner) owned_.push_back(std::move(owner));
  names_.push_back(TypeName(type));
}

}  // namespace engine
