/*
 * Deletes expired credentials and old analytics events on a background thread, in steps of limited
 * size. Run alternates Sweep with a timed wait, and Purge looks at the _stopping flag between
 * steps. The destructor sets that flag, wakes the thread and joins it, so at most the step in
 * progress is waited for.
 */
#include "server/Housekeeping.h"

#include <cstdint>
#include <exception>

#include "server/ServerLog.h"

namespace server {
namespace {

constexpr UnixSeconds Day = 24 * 60 * 60;
// Rows one delete takes: small enough that a save waits only briefly behind it.
constexpr std::int64_t PurgeStep = 10'000;

}  // namespace

Housekeeping::Housekeeping(Store& store, const ServerClock& clock, int analyticsRetentionDays,
                           std::chrono::milliseconds period)
    : _store(store), _clock(clock), _retentionSeconds(analyticsRetentionDays * Day), _period(period),
      _thread(&Housekeeping::Run, this) {}

Housekeeping::~Housekeeping() {
  {
    // Setting the flag under the mutex keeps the wake-up from falling between the waiter's test
    // and its sleep, where it would be lost.
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_one();
  _thread.join();
}

void Housekeeping::Run() {
  std::unique_lock lock(_mutex);
  while (!_stopping) {
    // Sweep runs unlocked because Stopping takes this same mutex, which is not recursive.
    lock.unlock();
    Sweep();
    lock.lock();
    _wake.wait_for(lock, _period, [this] { return _stopping; });
  }
}

std::int64_t Housekeeping::Purge(const std::function<std::int64_t(std::int64_t limit)>& deleteSome) {
  std::int64_t deleted = 0;
  // Starting at PurgeStep lets the first delete run. With 25,000 rows the steps are 10,000, 10,000
  // and 5,000, and the short one ends the loop.
  for (std::int64_t step = PurgeStep; step == PurgeStep && !Stopping();) {
    step = deleteSome(PurgeStep);
    deleted += step;
  }
  return deleted;
}

bool Housekeeping::Stopping() {
  std::lock_guard lock(_mutex);
  return _stopping;
}

// A failing store is logged and tried again at the next sweep.
void Housekeeping::Sweep() {
  // An exception that left the thread's function would end the whole process.
  try {
    const UnixSeconds now = _clock.NowSeconds();
    const std::int64_t credentials =
        Purge([&](std::int64_t limit) { return _store.DeleteExpiredCredentials(now, limit); });
    const std::int64_t events =
        Purge([&](std::int64_t limit) { return _store.DeleteAnalyticsEventsBefore(now - _retentionSeconds, limit); });
    if (credentials > 0 || events > 0) {
      ServerLog().info("purged {} expired credentials and {} analytics events", credentials, events);
    }
  } catch (const std::exception& error) {
    ServerLog().error("purging failed: {}", error.what());
  }
}

}  // namespace server
