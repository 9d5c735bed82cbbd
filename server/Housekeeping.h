#pragma once
// Purges what the store no longer needs, on a thread of its own so that no request waits on it:
// expired sessions and game tokens, and analytics events older than the retention. It sweeps at
// once and then every `period`, and stops (without waiting out the period) when destroyed.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "server/ServerClock.h"
#include "server/store/Store.h"

namespace server {

class Housekeeping {
 public:
  Housekeeping(Store& store, const ServerClock& clock, int analyticsRetentionDays, std::chrono::milliseconds period);
  ~Housekeeping();
  Housekeeping(const Housekeeping&) = delete;
  Housekeeping& operator=(const Housekeeping&) = delete;

 private:
  void Run();
  void Sweep();
  // Calls `deleteSome` until it deletes fewer than it may, or the housekeeping stops; the total.
  std::int64_t Purge(const std::function<std::int64_t(std::int64_t limit)>& deleteSome);
  bool Stopping();

  Store& _store;
  const ServerClock& _clock;
  const UnixSeconds _retentionSeconds;
  const std::chrono::milliseconds _period;
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _stopping = false;
  std::thread _thread;  // last: it starts once everything it reads is set
};

}  // namespace server
