// One-shot timers, interval ticks, per-frame hooks and the order of work inside a frame.
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/time/TimeBag.h"
#include "tests/engine/time/LoopFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class TimerTest : public LoopFixture {
 protected:
  // The callback holds this by pointer and its own copy of the label, so it may outlive the
  // caller's string but not the fixture. Each run adds one entry, which makes repeats show as well
  // as order.
  std::function<void()> Log(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  std::vector<std::string> log;
};

// The handles stay in locals because dropping one cancels its timer. c is set first but due last,
// so the order of setting alone cannot pass; b1 and b2 tie at 0.2 and fall back to it.
TEST_F(TimerTest, FireInDueOrderAndEqualTimesInTheOrderSet) {
  auto c = loop.After(0.3, Log("c"));
  auto a = loop.After(0.1, Log("a"));
  auto b1 = loop.After(0.2, Log("b1"));
  auto b2 = loop.After(0.2, Log("b2"));
  loop.Advance(1.0, 1.0);  // one long frame: order must not depend on frame boundaries
  EXPECT_THAT(log, ElementsAre("a", "b1", "b2", "c"));
}

TEST_F(TimerTest, OneShotFiresOnceOnTheFirstFrameAtItsTime) {
  auto timer = loop.After(2.7, Log("fired"));
  loop.Advance(2.69);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(timer.Active());
  loop.Advance(0.01);
  EXPECT_THAT(log, ElementsAre("fired"));
  EXPECT_FALSE(timer.Active());
  loop.Advance(5);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TimerTest, DecimalStepsReachADecimalDeadline) {
  auto timer = loop.After(0.3, Log("fired"));
  // Each call here runs a single frame. If rounding made the deadline look unreached on the second
  // one, the timer would wait for a third, and none is run.
  loop.Advance(0.1, 0.1);
  loop.Advance(0.2, 0.2);  // 0.1 + 0.2 is a hair above or below 0.3 in binary
  EXPECT_THAT(log, ElementsAre("fired"));
}

TEST_F(TimerTest, DroppingOrCancellingTheHandleStopsTheTimer) {
  auto cancelled = loop.After(1, Log("cancelled"));
  cancelled.Cancel();
  { auto dropped = loop.After(1, Log("dropped")); }
  auto replaced = loop.After(1, Log("replaced"));
  // The new timer is set before the assignment lets go of the old one, so for a moment both exist
  // and only the first may be stopped.
  replaced = loop.After(1, Log("replacement"));
  loop.Advance(2);
  EXPECT_THAT(log, ElementsAre("replacement"));
}

// Both timers fall due inside one long frame, so the loop has to look for a cancel just before
// each call, not only when it gathers what is due.
TEST_F(TimerTest, ACallbackMayCancelAnotherTimerDueInTheSameFrame) {
  TimerHandle second;
  auto first = loop.After(0.1, [&] {
    log.push_back("first");
    second.Cancel();
  });
  second = loop.After(0.2, Log("second"));
  loop.Advance(1.0, 1.0);
  EXPECT_THAT(log, ElementsAre("first"));
}

TEST_F(TimerTest, AnIntervalMayDropItsOwnHandleInsideItsCallback) {
  TimerHandle tick;
  // tick is captured by reference because the handle is assigned only after Every returns.
  tick = loop.Every(1, [this, &tick, name = std::string("tick")] {
    tick = TimerHandle();  // destroys the running timer's handle
    log.push_back(name);   // the callback and its captures must still be there
  });
  loop.Advance(5.0, 5.0);  // five intervals in one frame: the catch-up stops with the cancel
  EXPECT_THAT(log, ElementsAre("tick"));
  EXPECT_FALSE(tick.Active());
}

TEST_F(TimerTest, IntervalFiresOncePerIntervalPassedInOrderWithOtherTimers) {
  std::vector<std::string> events;
  auto tick = loop.Every(1, [&] { events.push_back("tick"); });
  auto once = loop.After(2.5, [&] { events.push_back("once"); });
  // Ticks are due at 1, 2, 3 and 4, and the one-shot at 2.5 falls between the second and the third
  // even though one frame covers them all.
  loop.Advance(4.2, 4.2);
  EXPECT_THAT(events, ElementsAre("tick", "tick", "once", "tick", "tick"));

  // The catch-up keeps the original grid: the next tick is at 5, not 4.2 + 1.
  loop.Advance(0.79);
  // 4.2 + 0.79 is 4.99, just short of the tick at 5; the next 0.01 reaches it.
  EXPECT_EQ(events.size(), 5u);
  loop.Advance(0.01);
  EXPECT_EQ(events.size(), 6u);
  EXPECT_TRUE(tick.Active());
}

TEST_F(TimerTest, ZeroDelayMeansTheNextFrame) {
  int fired = 0;
  // A std::function declared ahead of its value lets the lambda capture itself by reference and
  // hand itself to After again.
  std::function<void()> rearm;
  TimerHandle timer;
  rearm = [&] {
    ++fired;
    timer = loop.After(0, rearm);  // would spin forever if it fired in the frame that set it
  };
  timer = loop.After(0, rearm);
  EXPECT_EQ(fired, 0);  // never synchronously
  loop.RunFrame();
  loop.RunFrame();
  loop.RunFrame();
  EXPECT_EQ(fired, 3);
}

TEST_F(TimerTest, PastDueDelayFiresOnTheNextFrame) {
  // A due time 30 seconds in the past is no error and earns no immediate call: it waits for a
  // frame just as a zero delay does.
  auto timer = loop.After(-30, Log("late"));
  EXPECT_TRUE(log.empty());
  loop.RunFrame();
  EXPECT_THAT(log, ElementsAre("late"));
}

TEST_F(TimerTest, IntervalMustBePositive) {
  // With a zero interval the next tick would be due at the same instant, so catching up could
  // never get past it.
  for (double interval : {0.0, -1.0}) {
    EXPECT_THROW((void)loop.Every(interval, [] {}), std::invalid_argument) << interval;
  }
}

// The hooks are added out of phase order on purpose. update1 names no phase and runs among the
// Update hooks, ahead of update2, which was added later.
TEST_F(TimerTest, HooksRunByPhaseThenInTheOrderAdded) {
  auto draw = loop.OnFrame(Log("draw"), FramePhase::Draw);
  auto update1 = loop.OnFrame(Log("update1"));
  auto network = loop.OnFrame(Log("network"), FramePhase::Network);
  auto update2 = loop.OnFrame(Log("update2"), FramePhase::Update);
  loop.RunFrame();
  EXPECT_THAT(log, ElementsAre("network", "update1", "update2", "draw"));
}

TEST_F(TimerTest, HooksAddedOrCancelledDuringAFrameChangeTheNextFrame) {
  TimerHandle late;
  TimerHandle victim;
  // A cancel works at once: victim comes after this hook and is skipped in the same frame. An
  // added hook waits for the next frame, where Network puts it ahead of this one. The Active check
  // keeps it from being replaced each frame.
  auto first = loop.OnFrame([&] {
    log.push_back("first");
    victim.Cancel();
    if (!late.Active()) late = loop.OnFrame(Log("late"), FramePhase::Network);
  });
  victim = loop.OnFrame(Log("victim"));
  loop.RunFrame();
  EXPECT_THAT(log, ElementsAre("first"));
  log.clear();
  loop.RunFrame();
  EXPECT_THAT(log, ElementsAre("late", "first"));
}

// A coroutine keeps a reference parameter as a reference, so the vector must outlive the routine.
Routine LogAfter(std::vector<std::string>& log, double seconds) {
  co_await WaitSeconds(seconds);
  log.push_back("routine");
}

TEST_F(TimerTest, AFrameRunsTimersThenRoutinesThenTweensThenHooks) {
  TimeBag bag;
  bag += loop.OnFrame(Log("hook"));
  bag += loop.Start(LogAfter(log, 0.1));
  bag += loop.After(0.1, Log("timer"));
  // The tween is 0.05 seconds past its delay when the 0.1 frame steps it, so it has a value to
  // write. Writes in a row are logged as one entry.
  bag += loop.Play(Tween(0.f, 1.f, 1.0, [&](float) {
                     if (log.empty() || log.back() != "tween") log.push_back("tween");
                   }).SetDelay(0.05));
  loop.Advance(0.1, 0.1);
  EXPECT_THAT(log, ElementsAre("timer", "routine", "tween", "hook"));
}

Routine Fail() {
  // Waiting first makes the throw happen while the loop resumes the routine in a frame, not inside
  // Start.
  co_await NextFrame();
  throw std::runtime_error("routine boom");
}

TEST_F(TimerTest, FailuresAreReportedAndTheLoopCarriesOn) {
  int ticks = 0;
  int tweenWrites = 0;
  TimeBag bag;
  bag += loop.Every(1, [&] {
    ++ticks;
    throw std::runtime_error("tick boom");
  });
  bag += loop.After(1, Log("after the failing tick"));
  bag += loop.OnFrame([] { throw std::logic_error("hook boom"); });
  bag += loop.Start(Fail());
  TweenHandle tween = loop.Play(Tween(0.f, 1.f, 5.0, [&](float) {
    ++tweenWrites;
    throw 42;
  }));
  // Two frames run. In the first all four kinds of work fail; in the second only the interval and
  // the hook do, because the routine has ended and the tween was killed. That gives six errors.
  loop.Advance(2.0, 1.0);

  EXPECT_EQ(ticks, 2);  // still ticking
  EXPECT_THAT(log, ElementsAre("after the failing tick"));
  EXPECT_EQ(tweenWrites, 1);  // killed after it threw
  EXPECT_FALSE(tween.Active());
  EXPECT_THAT(errors, ElementsAre("timer failed: tick boom", "routine failed: routine boom",
                                  "tween failed: unknown exception", "frame hook failed: hook boom",
                                  "timer failed: tick boom", "frame hook failed: hook boom"));
}

TEST_F(TimerTest, RunningAFrameFromInsideAFrameIsRefused) {
  auto nested = loop.After(0, [&] { loop.Advance(1); });
  auto next = loop.After(0, Log("next"));
  loop.RunFrame();
  EXPECT_THAT(errors, ElementsAre("timer failed: RunFrame called from inside a frame"));
  EXPECT_THAT(log, ElementsAre("next"));
  EXPECT_EQ(loop.FrameCount(), 1u);
  // The clock has not moved, so the nested call must be refused before it adds its second.
  EXPECT_EQ(clock.Now(), 0);
}

TEST(TimerLifetimeTest, HandlesOutliveTheLoop) {
  bool captureFreed = false;
  TimerHandle timer;
  {
    ManualClock clock;
    ManualFrameLoop loop(clock);
    // Locals go in reverse order: this pointer first, then the loop, then the clock the loop was
    // given. The probe can therefore be freed only if the loop drops its callback and the
    // surviving handle does not keep it.
    auto probe = std::make_shared<Probe>(&captureFreed);
    timer = loop.Every(1, [probe] {});
  }
  EXPECT_TRUE(captureFreed);  // the loop let go of the callback
  EXPECT_FALSE(timer.Active());
  timer.Cancel();
}

}  // namespace
}  // namespace engine::testing
