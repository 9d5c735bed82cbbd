#include "engine/data/Json.h"

#include "engine/data/TextFile.h"

namespace engine {
namespace {

// nlohmann's messages start with an id such as "[json.exception.parse_error.101] ".
std::string_view WithoutExceptionId(std::string_view message) {
  const auto end = message.find("] ");
  return message.starts_with('[') && end != std::string_view::npos ? message.substr(end + 2) : message;
}

}  // namespace

nlohmann::json ParseJson(std::string_view text, std::string_view sourceName) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError(std::string(sourceName) + ": " + std::string(WithoutExceptionId(e.what())));
  }
}

nlohmann::json LoadJsonFile(const std::filesystem::path& file) { return ParseJson(ReadTextFile(file), file.string()); }

void ThrowFieldError(std::string_view sourceName, std::string_view field, std::string_view problem) {
  throw DataError(std::string(sourceName) + ": field '" + std::string(field) +
                  "': " + std::string(WithoutExceptionId(problem)));
}

namespace detail {

const nlohmann::json* FindField(const nlohmann::json& object, std::string_view field, std::string_view sourceName) {
  if (!object.is_object()) {
    throw DataError(std::string(sourceName) + ": expected an object holding field '" + std::string(field) + "'");
  }
  const auto found = object.find(field);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace detail
}  // namespace engine
