/*
 * Counts and cuts UTF-8 by skipping continuation bytes.
 */
#include "engine/data/Utf8.h"

namespace engine {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8Length(std::string_view text) {
  std::size_t length = 0;
  for (char c : text) length += IsContinuation(c) ? 0 : 1;
  return length;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t codePoints) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    // Stops at the lead byte after the last wanted character: 2 code points of "Привет" end at
    // byte 4.
    if (!IsContinuation(text[end]) && seen++ == codePoints) break;
  }
  return text.substr(0, end);
}

}  // namespace engine
