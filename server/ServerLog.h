#pragma once
// The server's own log, on stderr: start-up, one line per request, failures. Never a header
// value, token, secret or key.

#include <spdlog/logger.h>

namespace server {

spdlog::logger& ServerLog();

}  // namespace server
