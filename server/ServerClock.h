#pragma once
// The server's clock: real UTC time, which the developer clock can run ahead (or behind).

#include <atomic>
#include <chrono>
#include <cstdint>

#include "server/store/Store.h"

namespace server {

class ServerClock {
 public:
  std::chrono::system_clock::time_point Now() const {
    return std::chrono::system_clock::now() + std::chrono::seconds(_offsetSeconds.load());
  }
  UnixSeconds NowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
  }
  void SetOffset(std::int64_t seconds) { _offsetSeconds = seconds; }

 private:
  std::atomic<std::int64_t> _offsetSeconds{0};  // request threads read it while an admin call sets it
};

}  // namespace server
