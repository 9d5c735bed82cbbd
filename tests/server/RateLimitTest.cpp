// The rate limiter's buckets, and the client address the limits key on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/ClientAddress.h"
#include "server/RateLimiter.h"

namespace server {
namespace {

using namespace std::chrono_literals;

class RateLimiterTest : public testing::Test {
 protected:
  RateLimiter Limiter(int perMinute, std::size_t maxKeys = RateLimiter::DefaultMaxKeys) {
    return RateLimiter(perMinute, maxKeys, [this] { return now; });
  }

  RateLimiter::Clock::time_point now{};
};

TEST_F(RateLimiterTest, AKeyBurstsUpToItsMinuteThenGoesAtTheSteadyRate) {
  RateLimiter limiter = Limiter(6);  // a request every 10 s
  for (int i = 0; i < 6; ++i) EXPECT_EQ(limiter.Take("ann"), std::nullopt) << i;
  EXPECT_EQ(limiter.Take("ann"), std::optional(10));
  EXPECT_EQ(limiter.Take("bob"), std::nullopt);  // each key has its own

  now += 4s;
  EXPECT_EQ(limiter.Take("ann"), std::optional(6));  // a refusal counts nothing
  now += 6s;
  EXPECT_EQ(limiter.Take("ann"), std::nullopt);
  EXPECT_EQ(limiter.Take("ann"), std::optional(10));

  now += 1h;  // a bucket holds no more than a minute's worth
  for (int i = 0; i < 6; ++i) EXPECT_EQ(limiter.Take("ann"), std::nullopt) << i;
  EXPECT_NE(limiter.Take("ann"), std::nullopt);
}

TEST_F(RateLimiterTest, RetryAfterIsWholeSecondsAndAtLeastOne) {
  RateLimiter fast = Limiter(600);  // a request every 0.1 s
  for (int i = 0; i < 600; ++i) fast.Take("ann");
  EXPECT_EQ(fast.Take("ann"), std::optional(1));
  RateLimiter slow = Limiter(7);  // every 8.57 s
  for (int i = 0; i < 7; ++i) slow.Take("ann");
  EXPECT_EQ(slow.Take("ann"), std::optional(9));
}

TEST_F(RateLimiterTest, ZeroIsNoLimit) {
  RateLimiter limiter = Limiter(0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(limiter.Take("ann"), std::nullopt) << i;
}

TEST_F(RateLimiterTest, PastItsKeysItForgetsTheOneUsedLongestAgo) {
  RateLimiter limiter = Limiter(1, 2);
  limiter.Take("ann");
  limiter.Take("bob");
  limiter.Take("cat");  // ann is forgotten
  EXPECT_EQ(limiter.Take("ann"), std::nullopt);  // her return makes bob the one forgotten
  EXPECT_NE(limiter.Take("cat"), std::nullopt);
  EXPECT_EQ(limiter.Take("bob"), std::nullopt);
}

TEST(RateLimiterThreadsTest, ConcurrentRequestsAreEachCountedOnce) {
  RateLimiter limiter(1000);  // on the real clock, refilling some 17 a second: a few during the test
  std::atomic<int> admitted = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        if (!limiter.Take("ann")) ++admitted;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_GE(admitted, 1000);
  EXPECT_LT(admitted, 1100);
}

TEST(ClientAddressTest, ATrustedProxyNamesTheClientAndNoOneElseCan) {
  struct Case {
    const char* peer;
    const char* realIp;  // nullptr: no header
    std::vector<std::string> trusted;
    const char* client;
  };
  for (const Case& c : {
           Case{"203.0.113.7", nullptr, {}, "203.0.113.7"},
           Case{"203.0.113.7", "198.51.100.1", {}, "203.0.113.7"},
           Case{"203.0.113.7", "198.51.100.1", {"10.0.0.2"}, "203.0.113.7"},
           Case{"10.0.0.2", "198.51.100.1", {"10.0.0.2"}, "198.51.100.1"},
           Case{"::ffff:10.0.0.2", "2001:DB8::0:1", {"10.0.0.2"}, "2001:db8::1"},
           Case{"10.0.0.2", nullptr, {"10.0.0.2"}, "10.0.0.2"},
           Case{"10.0.0.2", "not an address", {"10.0.0.2"}, "10.0.0.2"},
           Case{"::ffff:203.0.113.7", nullptr, {}, "203.0.113.7"},
       }) {
    Request request;
    request.remoteAddress = c.peer;
    if (c.realIp != nullptr) request.headers.push_back({"X-Real-IP", c.realIp});
    EXPECT_EQ(ClientAddress(request, c.trusted), c.client) << c.peer << " " << (c.realIp ? c.realIp : "-");
  }
}

}  // namespace
}  // namespace server
