#pragma once
// How often one key (a client address, a device) may do something: a token bucket per key that
// holds `perMinute` requests and refills evenly over a minute, so a key may burst up to its
// minute's worth and then goes at the steady rate. Thread-safe. Memory stays bounded: past
// `maxKeys` the key used longest ago is forgotten (it would have refilled by then in all but a
// flood of keys, which the per-address limit stops first).
//
//   RateLimiter signIns(10);
//   if (const auto wait = signIns.Take(deviceId)) ... refuse, "Retry-After: *wait" ...

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace server {

// The limits of one kind of request, in requests a minute (0: no limit): per client address, and
// per sender (the device that signs in, the player an analytics batch is for).
struct RequestRates {
  int perAddress = 0;
  int perSender = 0;
};

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::size_t DefaultMaxKeys = 100'000;

  // `perMinute` 0: no limit.
  explicit RateLimiter(int perMinute, std::size_t maxKeys = DefaultMaxKeys,
                       std::function<Clock::time_point()> now = Clock::now);

  // None when the key may go ahead, and its request is counted; otherwise the whole seconds (at
  // least 1) until it may, and nothing is counted.
  std::optional<int> Take(const std::string& key);
  // As Take, but nothing is counted: whether the key would be refused now.
  std::optional<int> Wait(const std::string& key);

 private:
  struct Bucket {
    std::string key;
    double tokens;
    Clock::time_point updated;
  };

  Bucket& Find(const std::string& key, Clock::time_point now);
  // The key's bucket refilled up to now; under _mutex.
  Bucket& Refilled(const std::string& key);
  // The whole seconds until the bucket holds one token.
  int SecondsToWait(const Bucket& bucket) const;

  const double _capacity;
  const double _perSecond;
  const std::size_t _maxKeys;
  const std::function<Clock::time_point()> _now;
  std::mutex _mutex;
  std::list<Bucket> _recent;  // the key used last first
  std::unordered_map<std::string, std::list<Bucket>::iterator> _buckets;
};

}  // namespace server
