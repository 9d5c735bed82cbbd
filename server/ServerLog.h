#pragma once
// The server's own log, on stderr: start-up, one line per request, failures. Never a header
// value, token, secret or key.

#include <spdlog/logger.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

spdlog::logger& ServerLog();

// Bytes of client text a log line keeps: enough to recognise a path or an error.
inline constexpr std::size_t MaxLoggedTextBytes = 300;

// Text that came from a client (a path, an error quoting a request) fit for one log line: control
// characters become '?', and past MaxLoggedTextBytes it is cut, with its full length said.
std::string ClientText(std::string_view text);

}  // namespace server
