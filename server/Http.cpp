/*
 * Writes JSON replies and turns request text into checked values. Bad input comes back as an empty
 * result or false instead of an exception, so each endpoint picks its own status and message.
 */
#include "server/Http.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"

namespace server {
namespace {

constexpr int MaxBodyDepth = 32;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

void ReplyJson(Response& response, int status, const nlohmann::json& body) {
  response.status = status;
  response.SetContent(body.dump(), "application/json");
}

void ReplyError(Response& response, int status, std::string_view reason) {
  ReplyJson(response, status, {{"error", reason}});
}

template <class Json>
std::optional<Json> ParseObjectBody(std::string_view body) {
  try {
    Json value = engine::ParseJson<Json>(body, "request body", {.maxDepth = MaxBodyDepth});
    // Valid JSON of another kind, such as an array or a number, falls through to the empty result.
    if (value.is_object()) return value;
  } catch (const engine::DataError&) {
  }
  return std::nullopt;
}
// The template's body is visible only here, so a further Json type needs its own instantiation or
// it will not link.
template std::optional<nlohmann::json> ParseObjectBody(std::string_view);
template std::optional<nlohmann::ordered_json> ParseObjectBody(std::string_view);

bool IsJsonObjectText(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // accept() validates without building the value, so any depth is safe here.
  return first != std::string_view::npos && text[first] == '{' && nlohmann::json::accept(text);
}

std::string BearerCredential(const Request& request) {
  static constexpr std::string_view scheme = "Bearer ";
  const std::string header = request.HeaderValue("Authorization");
  // The scheme is matched without regard to case, but the credential keeps its own: "bearer aBc"
  // gives "aBc".
  return StartsWithNoCase(header, scheme) ? header.substr(scheme.size()) : std::string();
}

bool IsLoopback(const std::string& address) {
  in_addr v4{};
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return false;
  if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
  return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

}  // namespace server
