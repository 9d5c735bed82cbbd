#pragma once
// A list of listeners a widget calls (a button's onClick, a slider's onValueChanged).
//
//   bag_ += backButton.onClick.Add([this] { Close(); });
//
// Add returns a Subscription: disposing it (or dropping it) removes that listener, so a view's
// DisposableBag ends its listeners with the view. RemoveAll drops every listener. Listeners are
// called in the order they were added; one removed while the signal runs is not called after,
// one added while it runs first hears the next call (the bus's rules, on the bus's channel).

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/bus/Bus.h"

namespace engine {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  [[nodiscard]] Subscription Add(Listener listener) {
    const auto id =
        channel_->Add([listener = std::move(listener)](const std::tuple<Args...>& args) {
          std::apply(listener, args);
        });
    ids_.push_back(id);
    return Subscription(channel_, id);
  }

  void RemoveAll() {
    for (const auto id : std::exchange(ids_, {})) channel_->Remove(id);
  }

  void Invoke(Args... args) {
    // A listener may destroy the widget that owns this signal: keep the channel alive meanwhile.
    const auto channel = channel_;
    channel->Publish(std::tuple<Args...>(std::move(args)...));
  }

 private:
  std::shared_ptr<detail::Channel<std::tuple<Args...>>> channel_ =
      std::make_shared<detail::Channel<std::tuple<Args...>>>();
  std::vector<std::uint64_t> ids_;  // for RemoveAll; removing an id twice is harmless
};

}  // namespace engine
