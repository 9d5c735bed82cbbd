#pragma once
// The server's clock: real UTC time, which the developer clock can run ahead (or behind). A
// server embedded in a simulation reads the simulation's clock instead.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

#include "server/store/Store.h"

namespace server {

class ServerClock {
 public:
  using Source = std::function<std::chrono::system_clock::time_point()>;

  // Empty: the system clock.
  explicit ServerClock(Source source = {}) : _source(std::move(source)) {}

  std::chrono::system_clock::time_point Now() const {
    const auto base = _source ? _source() : std::chrono::system_clock::now();
    return base + std::chrono::seconds(_offsetSeconds.load());
  }
  UnixSeconds NowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
  }
  void SetOffset(std::int64_t seconds) { _offsetSeconds = seconds; }

 private:
  const Source _source;  // called from every request thread: it must be safe to share
  std::atomic<std::int64_t> _offsetSeconds{0};  // request threads read it while an admin call sets it
};

}  // namespace server
