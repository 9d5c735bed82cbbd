#include "server/ServerLog.h"

#include <spdlog/sinks/stdout_sinks.h>

#include <memory>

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

}  // namespace server
