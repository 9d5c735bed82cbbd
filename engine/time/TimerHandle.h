#pragma once
// Handle of a one-shot timer, an interval tick or a per-frame hook of the frame loop.

#include <functional>

#include "engine/time/OwnedState.h"

namespace engine {

namespace detail {

struct TimerState {
  std::function<void()> callback;
  double interval = 0;  // 0 for a one-shot timer
  bool active = true;
  bool running = false;  // inside its own callback: the callback must outlive Cancel

  void Cancel() {
    active = false;
    if (!running) callback = nullptr;  // let go of captures now rather than at the due time
  }
};

}  // namespace detail

// Move-only: destroying, overwriting or Cancel() stops the timer; safe inside its own callback
// and after the loop has gone.
class TimerHandle {
 public:
  TimerHandle() = default;

  void Cancel() { state_.Reset(); }
  // False once cancelled, and for a one-shot timer from the moment it fires.
  bool Active() const { return state_.Get() && state_.Get()->active; }

 private:
  friend class FrameLoop;
  explicit TimerHandle(std::shared_ptr<detail::TimerState> state) : state_(std::move(state)) {}

  detail::OwnedState<detail::TimerState> state_;
};

}  // namespace engine
