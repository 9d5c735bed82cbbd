/*
 * Builds the paths used in error messages and looks up members that must be present, so a caller
 * gets either a usable value or an exception.
 */
#include "protocol/JsonMembers.h"

#include "engine/data/DataError.h"
#include "engine/data/Json.h"

std::string IndexedPath(std::string_view path, std::size_t index) {
  return std::string(path) + "[" + std::to_string(index) + "]";
}

const nlohmann::json& RequiredMember(const nlohmann::json& object, std::string_view path, std::string_view field,
                                     std::string_view source) {
  const std::string name = path.empty() ? std::string(field) : std::string(path) + "." + std::string(field);
  if (!object.is_object()) {
    if (path.empty()) throw engine::DataError(std::string(source) + ": expected an object");
    engine::ThrowFieldError(source, path, "expected object");
  }
  const auto found = object.find(field);
  if (found == object.end() || found->is_null()) engine::ThrowFieldError(source, name, "missing");
  // Refers into `object`, so it is valid only as long as the document is.
  return *found;
}
