#pragma once
// Reads the bearer token and the player's id out of the game server's handshake payload
// ({"token": "...", "user_id": "..."}).

#include <optional>
#include <string>
#include <string_view>

class KestroTokenParser {
 public:
  // The token, or none (logged) when the payload has no readable token.
  static std::optional<std::string> ExtractToken(std::string_view rawMessage);

  // The player as the game server knows them; empty when the payload names no one.
  static std::string ExtractUserId(std::string_view rawMessage);

  // The payload as it may be logged: the token replaced by its masked form. A payload that cannot
  // be read as a handshake is masked whole, as it may still hold part of a token.
  static std::string MaskToken(std::string_view rawMessage);
};
