/*
 * Reduces a secret to its character count, preceded by a short prefix when it is long enough.
 */
#include "engine/log/MaskSecret.h"

#include "engine/data/Utf8.h"

namespace engine {
namespace {

constexpr std::size_t ShownCharacters = 4;
constexpr std::size_t ShortestShown = 16;

}  // namespace

std::string MaskSecret(std::string_view secret) {
  if (secret.empty()) return {};
  const std::size_t length = Utf8Length(secret);
  // A 15-character secret gets an empty prefix and reads "…(15)".
  const std::string_view shown = length >= ShortestShown ? Utf8Prefix(secret, ShownCharacters) : std::string_view{};
  return std::string(shown) + "…(" + std::to_string(length) + ")";
}

}  // namespace engine
