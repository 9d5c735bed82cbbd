#include "server/ServerLog.h"

#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <memory>

namespace server {
namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

}  // namespace

spdlog::logger& ServerLog() {
  // Never destroyed, so request threads finishing during exit can still log.
  static spdlog::logger* log = [] {
    auto* logger = new spdlog::logger("heartline-server", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    logger->set_pattern("[%H:%M:%S.%e] [server] [%l] %v");
    return logger;
  }();
  return *log;
}

std::string ClientText(std::string_view text) {
  std::size_t kept = std::min(text.size(), MaxLoggedTextBytes);
  // Never half a UTF-8 character at the cut.
  while (kept < text.size() && kept > 0 && IsUtf8Continuation(text[kept])) --kept;
  std::string logged(text.substr(0, kept));
  for (char& c : logged) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (kept < text.size()) logged += "... (" + std::to_string(text.size()) + " bytes)";
  return logged;
}

}  // namespace server
