/*
 * Publishes messages on a bus and records which handlers ran, and in what order. A message goes by
 * its type to the current subscribers, synchronously, so the calls can be checked as soon as
 * Publish returns. A subscription lasts as long as its handle: tests must keep the returned value,
 * and dropping, disposing or overwriting it ends delivery. Several cases change the subscriptions
 * from inside a handler, while a publish is still under way.
 */
#include "engine/bus/Bus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Ping {
  int value = 0;
};
struct Pong {
  std::string text;
};

using engine::Bus;
using engine::DisposableBag;
using engine::Subscription;

TEST(Bus, DeliversInSubscriptionOrderBeforePublishReturns) {
  Bus bus;
  std::vector<std::string> calls;
  auto a = bus.Subscribe<Ping>([&](const Ping& m) { calls.push_back("a" + std::to_string(m.value)); });
  auto b = bus.Subscribe<Ping>([&](const Ping& m) { calls.push_back("b" + std::to_string(m.value)); });
  bus.Publish(Ping{7});
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(Bus, MessageWithoutSubscribersIsDropped) {
  Bus bus;
  bus.Publish(Pong{"nobody"});
  int pings = 0;
  auto s = bus.Subscribe<Ping>([&](const Ping&) { ++pings; });
  bus.Publish(Pong{"still nobody"});
  EXPECT_EQ(pings, 0);
}

TEST(Bus, FilterSelectsMessages) {
  Bus bus;
  std::vector<int> seen;
  // The first function decides whether the second one is called for a message.
  auto s = bus.Subscribe<Ping>([](const Ping& m) { return m.value % 2 == 0; },
                               [&](const Ping& m) { seen.push_back(m.value); });
  for (int i = 0; i < 5; ++i) bus.Publish(Ping{i});
  EXPECT_EQ(seen, (std::vector<int>{0, 2, 4}));
}

TEST(Bus, HandlerMayPublishAndNestedDeliveryCompletesFirst) {
  Bus bus;
  std::vector<std::string> calls;
  auto onPing = bus.Subscribe<Ping>([&](const Ping&) {
    calls.push_back("ping");
    // Delivered in full before this call returns, so "inner" lands between the two entries of the
    // outer handler.
    bus.Publish(Pong{"inner"});
    calls.push_back("ping done");
  });
  auto onPong = bus.Subscribe<Pong>([&](const Pong& m) { calls.push_back(m.text); });
  bus.Publish(Ping{});
  EXPECT_EQ(calls, (std::vector<std::string>{"ping", "inner", "ping done"}));
}

TEST(Bus, SubscriptionDisposedDuringPublishIsNotCalledAfterwards) {
  Bus bus;
  std::vector<std::string> calls;
  // Declared before the first handler, which captures it by reference and disposes it before its
  // turn comes.
  Subscription second;
  auto first = bus.Subscribe<Ping>([&](const Ping&) {
    calls.push_back("first");
    second.Dispose();
  });
  second = bus.Subscribe<Ping>([&](const Ping&) { calls.push_back("second"); });
  bus.Publish(Ping{});
  bus.Publish(Ping{});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST(Bus, HandlerMayDisposeItself) {
  Bus bus;
  int calls = 0;
  Subscription self;
  // The handle is declared first and assigned here, so that the handler can reach its own
  // subscription. The bus must cope with losing a handler that is still running.
  self = bus.Subscribe<Ping>([&](const Ping&) {
    ++calls;
    self.Dispose();
  });
  bus.Publish(Ping{});
  bus.Publish(Ping{});
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(self.Active());
}

TEST(Bus, SubscriberAddedDuringPublishHearsOnlyLaterMessages) {
  Bus bus;
  std::vector<int> late;
  std::vector<Subscription> added;
  auto s = bus.Subscribe<Ping>([&](const Ping&) {
    // The handle is stored, or the new subscription would end at once.
    added.push_back(bus.Subscribe<Ping>([&](const Ping& m) { late.push_back(m.value); }));
  });
  bus.Publish(Ping{1});
  EXPECT_TRUE(late.empty());
  bus.Publish(Ping{2});
  // Ping 2 reaches the handler added during ping 1, but not the one added during ping 2 itself, so
  // it is recorded once and not twice.
  EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(Bus, SubscriptionEndsWithItsHandleAndBag) {
  Bus bus;
  int calls = 0;
  {
    auto s = bus.Subscribe<Ping>([&](const Ping&) { ++calls; });
    bus.Publish(Ping{});
  }
  bus.Publish(Ping{});
  EXPECT_EQ(calls, 1);

  DisposableBag bag;
  bag += bus.Subscribe<Ping>([&](const Ping&) { ++calls; });
  bag += bus.Subscribe<Pong>([&](const Pong&) { ++calls; });
  bus.Publish(Ping{});
  bus.Publish(Pong{});
  bag.Dispose();
  bus.Publish(Ping{});
  bus.Publish(Pong{});
  // One call from the scoped handle and two through the bag; the messages sent after each of them
  // ended add nothing.
  EXPECT_EQ(calls, 3);
}

TEST(Bus, SubscriptionMayOutliveTheBus) {
  Subscription s;
  {
    Bus bus;
    s = bus.Subscribe<Ping>([](const Ping&) {});
  }
  EXPECT_FALSE(s.Active());
  // Disposing must do no harm once the bus is gone.
  s.Dispose();
}

TEST(Bus, MovedSubscriptionKeepsListening) {
  Bus bus;
  int calls = 0;
  auto original = bus.Subscribe<Ping>([&](const Ping&) { ++calls; });
  Subscription moved = std::move(original);
  bus.Publish(Ping{});
  EXPECT_EQ(calls, 1);
  // Assigning an empty handle over a live one ends the subscription it held.
  moved = Subscription{};
  bus.Publish(Ping{});
  EXPECT_EQ(calls, 1);
}

}  // namespace
