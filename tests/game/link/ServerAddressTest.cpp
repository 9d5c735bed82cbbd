/*
 * Checks how ServerAddress::Url combines a base address with a path, using a table of inputs and
 * exact expected results. A relative path is joined to the base, and a full address is returned as
 * it stands.
 */
#include "game/core/ServerAddress.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct UrlCase {
  const char* base;
  const char* pathOrUrl;
  const char* expected;
};
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.base << " + " << c.pathOrUrl; }

class ServerAddressTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(ServerAddressTest, JoinsPathsAndKeepsAbsoluteAddresses) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(ServerAddress{c.base}.Url(c.pathOrUrl), c.expected);
}

// The first three cases vary the slashes: on the path only, on both sides, and on neither. Each
// must give exactly one slash at the seam. The "/api/" case shows that a path within the base is
// kept rather than replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerAddressTest,
    ::testing::Values(UrlCase{"http://127.0.0.1:8080", "/v1/time", "http://127.0.0.1:8080/v1/time"},
                      UrlCase{"http://127.0.0.1:8080/", "/v1/time", "http://127.0.0.1:8080/v1/time"},
                      UrlCase{"http://127.0.0.1:8080", "v1/save", "http://127.0.0.1:8080/v1/save"},
                      UrlCase{"https://game.example/api/", "/v1/shop", "https://game.example/api/v1/shop"},
                      UrlCase{"http://127.0.0.1:8080", "https://saves.example/v1/save", "https://saves.example/v1/save"},
                      UrlCase{"http://127.0.0.1:8080", "http://other:9/x", "http://other:9/x"}));

}  // namespace
