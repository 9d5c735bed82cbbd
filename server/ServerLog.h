#pragma once
// The server's own log, on stderr: start-up, one line per request, failures. Never a header
// value, token, secret or key.

#include <spdlog/logger.h>

#include <string>
#include <string_view>

namespace server {

spdlog::logger& ServerLog();

// Text that came from a client (a path, an error quoting a request) fit for one log line: cut as
// engine::ClipForLog cuts it, with its full length said, and control characters become '?'.
std::string ClientText(std::string_view text);

}  // namespace server
