#pragma once
// Process-wide publish/subscribe keyed by message type.
//
// Delivery is synchronous, in subscription order: when Publish returns every handler has run.
// A handler may publish (nested delivery) and may subscribe or dispose subscriptions; a
// subscription disposed during a publish is not called afterwards, one added during a publish
// first hears the next publish. A message nobody listens to is dropped.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// Type-erased list of one message type's handlers.
class ChannelBase {
 public:
  virtual ~ChannelBase() = default;
  virtual void Remove(std::uint64_t id) = 0;
};

template <class T>
class Channel final : public ChannelBase {
 public:
  using Handler = std::function<void(const T&)>;

  std::uint64_t Add(Handler handler) {
    // Entries live behind pointers so a handler added mid-publish cannot move a running one.
    entries_.push_back(std::make_unique<Entry>(Entry{++lastId_, std::move(handler), true}));
    return lastId_;
  }

  void Remove(std::uint64_t id) override {
    for (auto& entry : entries_) {
      if (entry->id == id) entry->alive = false;
    }
    if (publishDepth_ == 0) Compact();
  }

  void Publish(const T& message) {
    ++publishDepth_;
    const std::size_t count = entries_.size();  // late subscribers wait for the next publish
    for (std::size_t i = 0; i < count; ++i) {
      Entry& entry = *entries_[i];
      if (entry.alive) entry.handler(message);
    }
    if (--publishDepth_ == 0) Compact();
  }

 private:
  struct Entry {
    std::uint64_t id;
    Handler handler;
    bool alive;
  };

  void Compact() {
    std::erase_if(entries_, [](const auto& entry) { return !entry->alive; });
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t lastId_ = 0;
  int publishDepth_ = 0;
};

// A small dense number per message type, handed out on first use.
inline std::size_t NextTypeIndex() {
  static std::size_t next = 0;
  return next++;
}

template <class T>
std::size_t TypeIndex() {
  static const std::size_t index = NextTypeIndex();
  return index;
}

}  // namespace detail

// Ends a subscription when disposed or destroyed. Outliving the bus is harmless.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<detail::ChannelBase> channel, std::uint64_t id)
      : channel_(std::move(channel)), id_(id) {}
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Dispose();
      channel_ = std::exchange(other.channel_, {});
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Dispose(); }

  void Dispose() {
    if (auto channel = channel_.lock()) channel->Remove(id_);
    channel_.reset();
  }
  bool Active() const { return !channel_.expired(); }

 private:
  std::weak_ptr<detail::ChannelBase> channel_;
  std::uint64_t id_ = 0;
};

// Holds many subscriptions and ends them together (with the bag, or on Dispose).
class DisposableBag {
 public:
  DisposableBag() = default;
  DisposableBag(DisposableBag&&) noexcept = default;
  DisposableBag& operator=(DisposableBag&&) noexcept = default;
  ~DisposableBag() { Dispose(); }

  void Add(Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }
  DisposableBag& operator+=(Subscription subscription) {
    Add(std::move(subscription));
    return *this;
  }
  void Dispose() {
    // Last in, first out, like destructors.
    while (!subscriptions_.empty()) subscriptions_.pop_back();
  }
  std::size_t Size() const { return subscriptions_.size(); }

 private:
  std::vector<Subscription> subscriptions_;
};

class Bus {
 public:
  template <class T>
  [[nodiscard]] Subscription Subscribe(std::function<void(const T&)> handler) {
    auto channel = ChannelFor<T>();
    const auto id = channel->Add(std::move(handler));
    return Subscription(channel, id);
  }

  // Only messages for which `filter` answers true reach `handler`.
  template <class T>
  [[nodiscard]] Subscription Subscribe(std::function<bool(const T&)> filter,
                                       std::function<void(const T&)> handler) {
    return Subscribe<T>([filter = std::move(filter), handler = std::move(handler)](const T& message) {
      if (filter(message)) handler(message);
    });
  }

  template <class T>
  void Publish(const T& message) {
    const std::size_t index = detail::TypeIndex<T>();
    if (index >= channels_.size() || !channels_[index]) return;
    // Channels are never removed, so this reference stays valid through nested publishes.
    static_cast<detail::Channel<T>&>(*channels_[index]).Publish(message);
  }

 private:
  template <class T>
  std::shared_ptr<detail::Channel<T>> ChannelFor() {
    const std::size_t index = detail::TypeIndex<T>();
    if (index >= channels_.size()) channels_.resize(index + 1);
    auto& slot = channels_[index];
    if (!slot) slot = std::make_shared<detail::Channel<T>>();
    return std::static_pointer_cast<detail::Channel<T>>(slot);
  }

  // Indexed by message type; a vector lookup keeps Publish close to a direct call.
  std::vector<std::shared_ptr<detail::ChannelBase>> channels_;
};

}  // namespace engine
