#pragma once
// What every endpoint shares: JSON answers and errors, reading bodies and bearer credentials.

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/http/Message.h"

namespace server {

// A POST endpoint gets its body already read, within the server's size limit.
using PostHandler = std::function<void(const Request&, const std::string& body, Response&)>;

void ReplyJson(Response& response, int status, const nlohmann::json& body);
// {"error": reason} and nothing else.
void ReplyError(Response& response, int status, std::string_view reason);

// The body as a JSON object; none when it is not JSON, not an object, or nested deeper than the
// server ever needs (deep nesting would exhaust a request thread's stack when copied or written).
// `Json` is nlohmann::ordered_json to keep the members in the order sent.
template <class Json = nlohmann::json>
std::optional<Json> ParseObjectBody(std::string_view body);
extern template std::optional<nlohmann::json> ParseObjectBody(std::string_view);
extern template std::optional<nlohmann::ordered_json> ParseObjectBody(std::string_view);

// Whether the text is the JSON text of one object.
bool IsJsonObjectText(std::string_view text);

// The member's text when it is a string of 1 to `maxLength` bytes.
template <class Json>
std::optional<std::string> ShortText(const Json& object, std::string_view member, std::size_t maxLength = 256) {
  const auto found = object.find(member);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  const auto& text = found->template get_ref<const std::string&>();
  if (text.empty() || text.size() > maxLength) return std::nullopt;
  return text;
}

// The credential of an "Authorization: Bearer <credential>" header; empty when there is none.
std::string BearerCredential(const Request& request);

// 127.0.0.0/8 and ::1, also in their IPv4-mapped IPv6 form.
bool IsLoopback(const std::string& address);

}  // namespace server
