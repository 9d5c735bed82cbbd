/*
 * Cuts text to a prefix and counts the whole text only when the cut dropped bytes.
 */
#include "engine/log/ClipForLog.h"

#include "engine/data/Utf8.h"

namespace engine {

std::string ClipForLog(std::string_view text, std::size_t limit) {
  const std::string_view kept = Utf8Prefix(text, limit);
  if (kept.size() == text.size()) return std::string(text);
  return std::string(kept) + "…(" + std::to_string(Utf8Length(text)) + " characters)";
}

}  // namespace engine
