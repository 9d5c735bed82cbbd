#include <gtest/gtest.h>

#include "tools/sim/Simulation.h"

namespace {

// The players' seeds are splitmix64's outputs, as published for seed 0, so a run can be repeated
// from its seed by anything else that knows splitmix64.
TEST(PlayerSeed, IsSplitmix64sOutputForThePlayer) {
  EXPECT_EQ(sim::PlayerSeed(0, 0), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(sim::PlayerSeed(0, 1), 0x6e789e6aa1b965f4ULL);
  EXPECT_EQ(sim::PlayerSeed(0, 2), 0x06c45d188009454fULL);
  EXPECT_NE(sim::PlayerSeed(1, 0), sim::PlayerSeed(0, 0));
}

}  // namespace
