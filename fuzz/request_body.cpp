// The server's request bodies: an object or nothing, and whatever is read can be written back
// (the analytics endpoint stores events as it writes them); a save's state is checked as stored;
// a body the NUL check lets through holds no NUL in any name or text once read.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz/Require.h"
#include "server/Http.h"
#include "server/InputText.h"

namespace {

bool AnyNul(const nlohmann::json& value) {
  if (value.is_string()) return value.get_ref<const std::string&>().find('\0') != std::string::npos;
  if (value.is_object()) {
    for (const auto& [name, member] : value.items()) {
      if (name.find('\0') != std::string::npos || AnyNul(member)) return true;
    }
  }
  if (value.is_array()) {
    for (const auto& element : value) {
      if (AnyNul(element)) return true;
    }
  }
  return false;
}

template <class Json>
void ReadAsEndpoints(const Json& body) {
  const auto state = body.find("state");
  if (state != body.end() && state->is_string()) server::IsJsonObjectText(state->template get_ref<const std::string&>());
  body.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto body = server::ParseObjectBody(text);
  const auto ordered = server::ParseObjectBody<nlohmann::ordered_json>(text);
  Require(body.has_value() == ordered.has_value(), "both readers take the same bodies");
  Require(!body || server::IsJsonObjectText(text), "a body read as an object is the text of one");
  if (body) ReadAsEndpoints(*body);
  if (body && !server::HoldsNul(text)) Require(!AnyNul(*body), "the NUL check finds every NUL a body holds");
  if (ordered) ReadAsEndpoints(*ordered);
  return 0;
}
