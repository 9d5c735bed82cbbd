#include "game/core/KestroTokenParser.h"

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "engine/log/Log.h"
#include "engine/log/MaskSecret.h"

namespace {

// Member order kept, so a masked payload reads like the one received.
using Payload = nlohmann::ordered_json;

// Throws engine::DataError for a payload that cannot be read; the error never quotes the payload,
// which carries the token.
Payload ReadPayload(std::string_view rawMessage) {
  return engine::ParseJson<Payload>(rawMessage, "handshake payload", {.quoteText = false});
}

// The "token" member when it holds text.
const std::string* FindToken(const Payload& payload) {
  if (!payload.is_object()) return nullptr;
  const auto token = payload.find("token");
  return token != payload.end() && token->is_string() ? &token->get_ref<const std::string&>() : nullptr;
}

}  // namespace

std::optional<std::string> KestroTokenParser::ExtractToken(std::string_view rawMessage) {
  try {
    const Payload payload = ReadPayload(rawMessage);
    const std::string* token = FindToken(payload);
    if (token == nullptr || token->empty()) {
      engine::Log::Error("Не удалось извлечь токен из JSON.");
      return std::nullopt;
    }
    return *token;
  } catch (const engine::DataError& e) {
    engine::Log::Error("Ошибка при разборе токена: " + std::string(e.what()));
    return std::nullopt;
  }
}

std::string KestroTokenParser::ExtractUserId(std::string_view rawMessage) {
  try {
    const Payload payload = ReadPayload(rawMessage);
    if (!payload.is_object()) return {};
    const auto user = payload.find("user_id");
    return user != payload.end() && user->is_string() ? user->get<std::string>() : std::string();
  } catch (const engine::DataError&) {
    return {};  // reported where the token is read
  }
}

std::string KestroTokenParser::MaskToken(std::string_view rawMessage) {
  Payload payload;
  try {
    payload = ReadPayload(rawMessage);
  } catch (const engine::DataError&) {
    return engine::MaskSecret(rawMessage);
  }
  const std::string* token = FindToken(payload);
  if (token == nullptr || token->empty()) return std::string(rawMessage);
  // Written anew rather than searched and replaced: an escaped token cannot slip through.
  payload["token"] = engine::MaskSecret(*token);
  return payload.dump(-1, ' ', false, Payload::error_handler_t::replace);
}
