#pragma once
// The move-only ownership shared by timer, routine and tween handles: the handle keeps the
// scheduled thing's state and cancels it when dropped, reset or overwritten.

#include <memory>
#include <utility>

namespace engine::detail {

template <class State>
class OwnedState {
 public:
  OwnedState() = default;
  explicit OwnedState(std::shared_ptr<State> state) : state_(std::move(state)) {}
  OwnedState(OwnedState&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
  OwnedState& operator=(OwnedState&& other) noexcept {
    if (this != &other) {
      Reset();
      state_ = std::exchange(other.state_, nullptr);
    }
    return *this;
  }
  OwnedState(const OwnedState&) = delete;
  OwnedState& operator=(const OwnedState&) = delete;
  ~OwnedState() { Reset(); }

  void Reset() {
    if (auto state = std::exchange(state_, nullptr)) state->Cancel();
  }
  State* Get() const { return state_.get(); }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine::detail
