// Moving a manual-clock loop through time: fixed frames, fast-forward jumps, the next wake-up.
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/time/TimeBag.h"
#include "tests/engine/time/LoopFixture.h"

namespace engine::testing {
namespace {

class ManualFrameLoopTest : public LoopFixture {};

// A tenth of a second is 6 frames of 1/60. Then 0.025 needs one whole frame and a second of only
// about 0.0083, so that time lands exactly on 0.125.
TEST_F(ManualFrameLoopTest, AdvanceRunsFixedFramesAndShortensTheLast) {
  loop.Advance(0.1);
  EXPECT_EQ(loop.FrameCount(), 6u);
  loop.Advance(0.025);
  EXPECT_EQ(loop.FrameCount(), 8u);
  EXPECT_NEAR(loop.DeltaTime(), 0.025 - 1.0 / 60, 1e-12);
  EXPECT_NEAR(loop.Time(), 0.125, 1e-12);
}

TEST_F(ManualFrameLoopTest, TheClockOnlyMovesForward) {
  EXPECT_THROW(clock.Advance(-1), std::invalid_argument);
  clock.Advance(2);
  EXPECT_THROW(clock.AdvanceTo(1), std::invalid_argument);
  EXPECT_THROW(loop.Advance(1, 0), std::invalid_argument);
}

// A week is 7 * 24 = 168 hours. The daily timer falls due together with the 24th hourly one and
// shares its frame, so it adds none.
TEST_F(ManualFrameLoopTest, FastForwardJumpsFromTimerToTimer) {
  constexpr double kWeek = 7 * 86400.0;
  int hours = 0;
  bool dayPassed = false;
  auto hourly = loop.Every(3600, [&] { ++hours; });
  auto daily = loop.After(86400, [&] { dayPassed = loop.Time() == 86400; });
  loop.FastForward(kWeek);
  EXPECT_EQ(hours, 168);
  EXPECT_TRUE(dayPassed);  // landed on the exact due time
  EXPECT_EQ(loop.FrameCount(), 168u);
  EXPECT_EQ(loop.Time(), kWeek);
}

// Never ends by itself, so wakes must outlive the routine.
Routine SleepInALoop(int& wakes, double seconds) {
  for (;;) {
    co_await WaitSeconds(seconds);
    ++wakes;
  }
}

TEST_F(ManualFrameLoopTest, FastForwardJumpsBetweenRoutineWakeUps) {
  int wakes = 0;
  auto routine = loop.Start(SleepInALoop(wakes, 60));
  loop.FastForward(86400);
  EXPECT_EQ(wakes, 1440);
  EXPECT_EQ(loop.FrameCount(), 1440u);
}

// A zero wait is due at once, so jumping to the next wake-up would leave time standing still.
// Plain 1/60 frames run instead, with one wake-up in each.
TEST_F(ManualFrameLoopTest, FastForwardStillMovesTimeForAZeroSecondWait) {
  int wakes = 0;
  auto routine = loop.Start(SleepInALoop(wakes, 0));
  loop.FastForward(1);
  EXPECT_EQ(loop.FrameCount(), 60u);
  EXPECT_EQ(wakes, 60);
}

TEST_F(ManualFrameLoopTest, FastForwardRunsEveryFrameWhileSomethingNeedsThem) {
  // A one-second tween, then nothing until the end: 60 frames and one jump.
  auto tween = loop.Play(Tween(0.f, 1.f, 1.0, [](float) {}));
  loop.FastForward(100);
  EXPECT_EQ(loop.FrameCount(), 61u);

  // A routine waiting on a condition needs every frame too.
  bool flag = false;
  auto flip = loop.After(1, [&] { flag = true; });
  // The lambda takes the flag as a parameter because a coroutine frame keeps its parameters but
  // not the closure, which is gone after this statement.
  auto routine =
      loop.Start([](bool& f) -> Routine { co_await WaitUntil([&] { return f; }); }(flag));
  loop.FastForward(100);
  // The flag is set after one second, which takes 60 frames; the remaining 99 seconds are a single
  // jump.
  EXPECT_EQ(loop.FrameCount(), 61u + 60u + 1u);
  EXPECT_FALSE(routine.Active());
}

TEST_F(ManualFrameLoopTest, AdvanceToNextTimerServesTheEarliestWakeUp) {
  EXPECT_FALSE(loop.AdvanceToNextTimer());
  EXPECT_EQ(loop.FrameCount(), 0u);

  int fired = 0;
  // Adds 100 rather than 1, so a firing despite the cancel would be plain in the total.
  auto cancelled = loop.After(10, [&] { fired += 100; });
  auto later = loop.After(500, [&] { ++fired; });
  cancelled.Cancel();  // a cancelled timer is no wake-up
  EXPECT_TRUE(loop.AdvanceToNextTimer());
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(loop.Time(), 500);
  EXPECT_EQ(loop.FrameCount(), 1u);
  EXPECT_FALSE(loop.AdvanceToNextTimer());
}

}  // namespace
}  // namespace engine::testing
