/*
 * Limits requests with one token bucket per key. The buckets sit in a list ordered by last use,
 * and a map leads from each key to its place there. Take and Wait both refill the bucket under the
 * mutex and ask for one whole token, but only Take spends it.
 */
#include "server/RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace server {

// At least one key is kept, since Find would otherwise read the back of an empty list.
RateLimiter::RateLimiter(int perMinute, std::size_t maxKeys, std::function<Clock::time_point()> now)
    : _capacity(perMinute), _perSecond(perMinute / 60.0), _maxKeys(std::max<std::size_t>(maxKeys, 1)),
      _now(std::move(now)) {}

std::optional<int> RateLimiter::Take(const std::string& key) {
  if (_capacity <= 0) return std::nullopt;
  std::lock_guard lock(_mutex);
  Bucket& bucket = Refilled(key);
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return std::nullopt;
  }
  return SecondsToWait(bucket);
}

std::optional<int> RateLimiter::Wait(const std::string& key) {
  if (_capacity <= 0) return std::nullopt;
  std::lock_guard lock(_mutex);
  const Bucket& bucket = Refilled(key);
  if (bucket.tokens >= 1) return std::nullopt;
  return SecondsToWait(bucket);
}

RateLimiter::Bucket& RateLimiter::Refilled(const std::string& key) {
  const Clock::time_point now = _now();
  Bucket& bucket = Find(key, now);
  const std::chrono::duration<double> elapsed = now - bucket.updated;
  // At 30 a minute, 3 seconds add 1.5 tokens, up to the capacity. A clock that steps back adds
  // nothing.
  bucket.tokens = std::min(_capacity, bucket.tokens + std::max(0.0, elapsed.count()) * _perSecond);
  bucket.updated = now;
  return bucket;
}

int RateLimiter::SecondsToWait(const Bucket& bucket) const {
  // At 30 a minute with 0.25 tokens left, 0.75 / 0.5 is 1.5 seconds, rounded up to 2.
  return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / _perSecond)));
}

RateLimiter::Bucket& RateLimiter::Find(const std::string& key, Clock::time_point now) {
  if (const auto found = _buckets.find(key); found != _buckets.end()) {
    // splice relinks the node without copying it, so the iterators in the map stay valid.
    _recent.splice(_recent.begin(), _recent, found->second);
    return _recent.front();
  }
  if (_buckets.size() >= _maxKeys) {
    // The map entry goes first, because its key is read from the node that pop_back destroys.
    _buckets.erase(_recent.back().key);
    _recent.pop_back();
  }
  _recent.push_front({key, _capacity, now});
  _buckets.emplace(key, _recent.begin());
  return _recent.front();
}

}  // namespace server
