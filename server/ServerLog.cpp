/*
 * Holds the process's one logger, created on first use and shared by the threads, and makes client
 * text fit for a single log line.
 */
#include "server/ServerLog.h"

#include <spdlog/sinks/stdout_sinks.h>

#include <memory>

#include "engine/log/ClipForLog.h"

namespace server {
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
  std::string logged = engine::ClipForLog(text);
  for (char& c : logged) {
    // Compared as unsigned: where char is signed, the bytes of UTF-8 letters are negative and
    // would all become '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return logged;
}

}  // namespace server
