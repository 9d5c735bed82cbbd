/*
 * Turns JSON text into nlohmann values and reports what goes wrong as a DataError that starts with
 * the source's name. ParseJson runs nlohmann's parser, with a callback that watches the depth when
 * a limit is set, and translates the parser's exceptions. FindField is the lookup beneath
 * RequireField and OptionalField, which convert what it finds and complain through
 * ThrowFieldError.
 */
#include "engine/data/Json.h"

#include "engine/data/TextFile.h"

namespace engine {
namespace {

// nlohmann's messages start with an id such as "[json.exception.parse_error.101] ".
std::string_view WithoutExceptionId(std::string_view message) {
  const auto end = message.find("] ");
  return message.starts_with('[') && end != std::string_view::npos ? message.substr(end + 2) : message;
}

// Thrown from the parser's callback, which has no other way to stop it.
struct TooDeep {};

template <class Json>
typename Json::parser_callback_t DepthLimit(int maxDepth) {
  // An empty callback makes nlohmann parse without asking, so 0 means no limit.
  if (maxDepth <= 0) return nullptr;
  return [maxDepth](int depth, typename Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    // The outermost container is reported at depth 0, so with maxDepth 2 "[[1]]" passes, while the
    // third bracket of "[[[1]]]" arrives at depth 2 and throws.
    if (opens && depth >= maxDepth) throw TooDeep{};
    // False would drop the value from the result.
    return true;
  };
}

[[noreturn]] void Fail(std::string_view sourceName, std::string_view problem) {
  throw DataError(std::string(sourceName) + ": " + std::string(problem));
}

}  // namespace

template <class Json>
Json ParseJson(std::string_view text, std::string_view sourceName, JsonParseOptions options) {
  try {
    return Json::parse(text, DepthLimit<Json>(options.maxDepth));
  } catch (const nlohmann::json::parse_error& e) {
    // Only the position is given, because e.what() quotes the text last read.
    if (!options.quoteText) Fail(sourceName, "not JSON (parse error at byte " + std::to_string(e.byte) + ")");
    Fail(sourceName, WithoutExceptionId(e.what()));
  } catch (const nlohmann::json::out_of_range& e) {
    // What the parser throws for a number no double can hold.
    if (!options.quoteText) Fail(sourceName, "number out of range");
    Fail(sourceName, WithoutExceptionId(e.what()));
  } catch (const TooDeep&) {
    Fail(sourceName, "nested deeper than " + std::to_string(options.maxDepth) + " levels");
  }
}

// The template's body is visible only here, so another Json type needs its own instantiation.
template nlohmann::json ParseJson(std::string_view, std::string_view, JsonParseOptions);
template nlohmann::ordered_json ParseJson(std::string_view, std::string_view, JsonParseOptions);

nlohmann::json LoadJsonFile(const std::filesystem::path& file) { return ParseJson(ReadTextFile(file), file.string()); }

void ThrowFieldError(std::string_view sourceName, std::string_view field, std::string_view problem) {
  throw DataError(std::string(sourceName) + ": field '" + std::string(field) +
                  "': " + std::string(WithoutExceptionId(problem)));
}

namespace detail {

// Null means the field is absent; a field holding JSON null still gives a pointer. The pointer
// leads into the object and must not outlive it.
const nlohmann::json* FindField(const nlohmann::json& object, std::string_view field, std::string_view sourceName) {
  if (!object.is_object()) {
    throw DataError(std::string(sourceName) + ": expected an object holding field '" + std::string(field) + "'");
  }
  const auto found = object.find(field);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace detail
}  // namespace engine
