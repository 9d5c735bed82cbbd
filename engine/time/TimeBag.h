#pragma once
// Keeps an object's timers, routines and tweens and ends them all with it (or on Clear), as a
// view does with its screen:
//
//   engine::TimeBag time_;
//   time_ += loop.Start(AfterPurchase());
//   time_ += loop.Play(ScaleTween(...));

#include <variant>
#include <vector>

#include "engine/time/Routine.h"
#include "engine/time/TimerHandle.h"
#include "engine/time/Tween.h"

namespace engine {

class TimeBag {
 public:
  using Item = std::variant<TimerHandle, RoutineHandle, TweenHandle>;

  TimeBag() = default;
  TimeBag(TimeBag&&) noexcept = default;
  TimeBag& operator=(TimeBag&& other) noexcept {
    if (this != &other) {
      Clear();
      items_ = std::move(other.items_);
    }
    return *this;
  }
  ~TimeBag() { Clear(); }

  void Add(Item item) {
    // Drop what has already ended so a long-lived bag does not grow with every animation.
    std::erase_if(items_, [](const Item& held) {
      return !std::visit([](const auto& handle) { return handle.Active(); }, held);
    });
    items_.push_back(std::move(item));
  }
  TimeBag& operator+=(Item item) {
    Add(std::move(item));
    return *this;
  }

  // Ends everything held, last in first out, like destructors.
  void Clear() {
    while (!items_.empty()) items_.pop_back();
  }

 private:
  std::vector<Item> items_;
};

}  // namespace engine
