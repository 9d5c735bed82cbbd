// A bag of timers, routines and tweens that ends them with its owner.
#include <gtest/gtest.h>

#include <memory>

#include "engine/time/TimeBag.h"
#include "tests/engine/time/LoopFixture.h"

namespace engine::testing {
namespace {

class TimeBagTest : public LoopFixture {};

Routine Forever(int& wakes) {
  for (;;) {
    co_await NextFrame();
    ++wakes;
  }
}

TEST_F(TimeBagTest, ClearingOrDestroyingEndsEverythingHeld) {
  for (bool destroy : {false, true}) {
    int ticks = 0, wakes = 0, writes = 0;
    auto bag = std::make_unique<TimeBag>();
    *bag += loop.Every(0.1, [&] { ++ticks; });
    *bag += loop.Start(Forever(wakes));
    *bag += loop.Play(Tween(0.f, 1.f, 10.0, [&](float) { ++writes; }));
    if (destroy) {
      bag.reset();
    } else {
      bag->Clear();
    }
    loop.Advance(1);
    EXPECT_EQ(ticks + wakes + writes, 0) << (destroy ? "destroyed" : "cleared");
    EXPECT_FALSE(loop.Busy());
  }
}

TEST_F(TimeBagTest, LetsGoOfWhatHasEndedWhenMoreIsAdded) {
  bool captureFreed = false;
  TimeBag bag;
  {
    auto probe = std::make_shared<Probe>(&captureFreed);
    bag += loop.Play(Tween(0.f, 1.f, 0.5, [probe](float) {}));
  }
  loop.Advance(1);  // the tween ends; only the bag still holds it
  EXPECT_FALSE(captureFreed);
  bag += loop.After(1, [] {});
  EXPECT_TRUE(captureFreed);
}

}  // namespace
}  // namespace engine::testing
