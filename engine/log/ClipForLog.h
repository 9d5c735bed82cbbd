#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Text that came from elsewhere (a server's answer or error body) as one log line may hold it:
// at most `limit` characters, then "…(N characters)" with the whole length, so that a huge answer
// never becomes a huge line. Shorter text stays as it is.
inline constexpr std::size_t LoggedTextLimit = 300;
std::string ClipForLog(std::string_view text, std::size_t limit = LoggedTextLimit);

}  // namespace engine
