// The handshake payload: the token and the player are read out of it, and its loggable form
// hides the token but keeps the rest.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/log/MaskSecret.h"
#include "fuzz/FullLogRing.h"
#include "fuzz/Require.h"
#include "game/core/KestroTokenParser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FillLogRing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view payload(reinterpret_cast<const char*>(data), size);
  const auto token = KestroTokenParser::ExtractToken(payload);
  const std::string userId = KestroTokenParser::ExtractUserId(payload);
  const std::string masked = KestroTokenParser::MaskToken(payload);
  if (!token) return 0;
  Require(!token->empty(), "a token read is never empty");
  const auto read = nlohmann::ordered_json::parse(masked, nullptr, false);
  Require(read.is_object() && read.contains("token"), "the masked payload is still a handshake");
  Require(read["token"] == engine::MaskSecret(*token), "the masked payload holds the token's masked form");
  Require(KestroTokenParser::ExtractUserId(masked) == userId, "masking keeps the player");
  return 0;
}
