#include "server/Http.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(HttpTest, OnlyLoopbackAddressesAreLoopback) {
  struct Case {
    const char* address;
    bool loopback;
  };
  for (const Case& c : {Case{"127.0.0.1", true}, Case{"127.8.9.10", true}, Case{"::1", true},
                        Case{"::ffff:127.0.0.1", true}, Case{"10.0.0.1", false}, Case{"128.0.0.1", false},
                        Case{"192.168.1.2", false}, Case{"::ffff:10.0.0.1", false}, Case{"fe80::1", false},
                        Case{"::", false}, Case{"localhost", false}, Case{"", false}}) {
    EXPECT_EQ(IsLoopback(c.address), c.loopback) << c.address;
  }
}

}  // namespace
}  // namespace server
