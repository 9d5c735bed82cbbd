#pragma once
// The pause before trying a failed request again: the first delay, doubled after each failure up
// to a ceiling, and back to the first after a success. A server that is down is not asked every
// few seconds by every player, and one that is back is asked soon.
//
//   Backoff retry(2, 60);
//   loop.After(retry.Next(), [this] { Send(); });   // 2, 4, 8 ... 60, 60
//   retry.Reset();                                   // on success

#include <algorithm>

namespace engine {

class Backoff {
 public:
  constexpr Backoff(double first, double ceiling) : first_(first), ceiling_(ceiling), next_(first) {}

  double Next() {
    const double delay = next_;
    next_ = std::min(next_ * 2, ceiling_);
    return delay;
  }
  void Reset() { next_ = first_; }

 private:
  double first_;
  double ceiling_;
  double next_;
};

}  // namespace engine
