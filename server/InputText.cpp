#include "server/InputText.h"

#include <cstddef>

namespace server {

bool HoldsNul(std::string_view json) {
  static constexpr std::string_view nulEscape = "u0000";
  for (std::size_t at = 0; at < json.size(); ++at) {
    if (json[at] == '\0') return true;
    if (json[at] != '\\') continue;
    if (json.substr(at + 1, nulEscape.size()) == nulEscape) return true;
    ++at;  // the escaped character, which may be another backslash
  }
  return false;
}

}  // namespace server
