#include "server/InputText.h"

#include <cstddef>

namespace server {

// Searches with find (memchr), not byte by byte: saves are large and mostly plain text.
bool HoldsNul(std::string_view json) {
  static constexpr std::string_view nulEscape = "u0000";
  if (json.find('\0') != std::string_view::npos) return true;
  // Past each backslash, the escaped character, which may be another backslash.
  for (std::size_t at = json.find('\\'); at != std::string_view::npos; at = json.find('\\', at + 2)) {
    if (json.substr(at + 1, nulEscape.size()) == nulEscape) return true;
  }
  return false;
}

}  // namespace server
