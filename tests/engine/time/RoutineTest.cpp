// Routines: waits, nesting, failures, and cancellation by their owners.
#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/time/TimeBag.h"
#include "tests/engine/time/LoopFixture.h"

namespace engine::testing {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

class RoutineTest : public LoopFixture {};

// Notes the time at the start and after each wait. The references live on in the coroutine frame,
// so the loop and the vector must outlive it.
Routine RecordWaits(FrameLoop& loop, std::vector<double>& times) {
  times.push_back(loop.Time());
  co_await WaitSeconds(2.7);
  times.push_back(loop.Time());
  co_await WaitSeconds(0.5);
  times.push_back(loop.Time());
}

TEST_F(RoutineTest, StartRunsAtOnceAndWaitSecondsResumesOnTime) {
  std::vector<double> times;
  auto routine = loop.Start(RecordWaits(loop, times));
  EXPECT_THAT(times, ElementsAre(0.0));  // ran up to its first wait before any frame
  // Ends just short of the 2.7 seconds; the next 0.01 completes them. Summing such steps rounds,
  // hence DoubleNear.
  loop.Advance(2.69);
  EXPECT_EQ(times.size(), 1u);
  loop.Advance(0.01);
  EXPECT_THAT(times, ElementsAre(0.0, DoubleNear(2.7, 1e-9)));
  loop.Advance(0.5);
  // The second wait counts from the wake-up at 2.7, so it ends at 3.2.
  EXPECT_THAT(times, ElementsAre(0.0, DoubleNear(2.7, 1e-9), DoubleNear(3.2, 1e-9)));
  EXPECT_FALSE(routine.Active());
}

// Counts before it waits, so the first count comes from Start itself, and after the last one the
// routine needs one more frame to end.
Routine CountFrames(int& count, int frames) {
  for (int i = 0; i < frames; ++i) {
    ++count;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, NextFrameResumesOnceEachFrame) {
  int count = 0;
  auto routine = loop.Start(CountFrames(count, 3));
  EXPECT_EQ(count, 1);
  loop.RunFrame();
  EXPECT_EQ(count, 2);
  loop.RunFrame();
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(routine.Active());
  loop.RunFrame();
  EXPECT_FALSE(routine.Active());
}

TEST_F(RoutineTest, NextFrameFromARoutineStartedInsideAFrameWaitsForTheFollowingFrame) {
  int count = 0;
  RoutineHandle routine;
  // The timer fires within RunFrame, so the routine starts in the middle of a frame. Were it
  // resumed in that same frame, the count would already be 2.
  auto timer = loop.After(0, [&] { routine = loop.Start(CountFrames(count, 2)); });
  loop.RunFrame();
  EXPECT_EQ(count, 1);
  loop.RunFrame();
  EXPECT_EQ(count, 2);
}

// The condition refers to this routine's own parameters, which stay alive in its frame while it is
// suspended.
Routine WaitFor(bool& flag, int& checks, bool& passed) {
  co_await WaitUntil([&] {
    ++checks;
    return flag;
  });
  passed = true;
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameAndGoesOnTheFrameItHolds) {
  bool flag = false;
  int checks = 0;
  bool passed = false;
  auto routine = loop.Start(WaitFor(flag, checks, passed));
  loop.RunFrame();
  loop.RunFrame();
  EXPECT_EQ(checks, 3);  // at the co_await, then once per frame
  EXPECT_FALSE(passed);
  flag = true;
  EXPECT_FALSE(passed);  // not before a frame checks again
  loop.RunFrame();
  EXPECT_TRUE(passed);
  EXPECT_EQ(checks, 4);
}

TEST_F(RoutineTest, WaitUntilAlreadyTrueGoesOnWithoutWaiting) {
  bool flag = true;
  int checks = 0;
  bool passed = false;
  auto routine = loop.Start(WaitFor(flag, checks, passed));
  EXPECT_TRUE(passed);
  EXPECT_EQ(checks, 1);
  // No frame was needed: the routine ran through within Start.
  EXPECT_EQ(loop.FrameCount(), 0u);
}

// The number picks where the exception arises: 1 on the check made at the co_await during Start, 2
// on the check of the first frame.
Routine ThrowingCondition(int throwOnCheck, std::string& caught) {
  int checks = 0;
  try {
    co_await WaitUntil([&]() -> bool {
      if (++checks == throwOnCheck) throw std::runtime_error("bad condition");
      return false;
    });
  } catch (const std::exception& e) {
    caught = e.what();
  }
}

TEST_F(RoutineTest, AConditionThatThrowsThrowsInsideTheRoutine) {
  for (int throwOnCheck : {1, 2}) {  // at the co_await itself, or on a frame's check
    std::string caught;
    auto routine = loop.Start(ThrowingCondition(throwOnCheck, caught));
    loop.RunFrame();
    EXPECT_EQ(caught, "bad condition") << throwOnCheck;
    EXPECT_FALSE(routine.Active());
  }
  // The routine caught both exceptions itself, so nothing reaches the loop's error handler.
  EXPECT_TRUE(errors.empty());
}

// The probe lives in this routine's frame, so innerGone tells when that frame is destroyed.
Routine Inner(std::vector<std::string>& log, bool& innerGone) {
  Probe probe{&innerGone};
  log.push_back("inner starts");
  co_await WaitSeconds(1);
  log.push_back("inner ends");
}

Routine Outer(std::vector<std::string>& log, bool& innerGone) {
  log.push_back("outer starts");
  co_await Inner(log, innerGone);
  log.push_back("outer goes on");
  co_await WaitSeconds(1);
  log.push_back("outer ends");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAndGoesOnWhenItEnds) {
  std::vector<std::string> log;
  bool innerGone = false;
  auto routine = loop.Start(Outer(log, innerGone));
  EXPECT_THAT(log, ElementsAre("outer starts", "inner starts"));
  // The child's end and the parent's next step fall within the same advance, and the parent's own
  // wait starts only then, at 1 second.
  loop.Advance(1);
  EXPECT_THAT(log, ElementsAre("outer starts", "inner starts", "inner ends", "outer goes on"));
  EXPECT_TRUE(innerGone);  // the finished child is released at once
  loop.Advance(1);
  EXPECT_EQ(log.back(), "outer ends");
  EXPECT_FALSE(routine.Active());
}

// Waits before it throws, so the exception arises while the loop runs a frame and not within
// Start.
Routine FailLater() {
  co_await WaitSeconds(1);
  throw std::runtime_error("inner failed");
}

Routine CatchChild(std::string& caught) {
  try {
    co_await FailLater();
  } catch (const std::exception& e) {
    caught = e.what();
  }
}

TEST_F(RoutineTest, AChildsExceptionIsRethrownInItsParent) {
  std::string caught;
  auto routine = loop.Start(CatchChild(caught));
  loop.Advance(1);
  EXPECT_EQ(caught, "inner failed");
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(routine.Active());
}

// Has no handler, so the child's exception goes through this routine and leaves it.
Routine PassChildFailureOn() { co_await FailLater(); }

TEST_F(RoutineTest, AnExceptionLeavingTheRoutineIsReportedAndEndsIt) {
  auto routine = loop.Start(PassChildFailureOn());
  // Runs a second beyond the failure, so a repeated report would show up in errors.
  loop.Advance(2);
  EXPECT_THAT(errors, ElementsAre("routine failed: inner failed"));
  EXPECT_FALSE(routine.Active());
}

// A screen-like owner: its routines end with it.
class Owner {
 public:
  explicit Owner(FrameLoop& loop) : loop_(loop) {}
  void Run(Routine routine) { time_ += loop_.Start(std::move(routine)); }

 private:
  FrameLoop& loop_;
  // Holds the handles of the routines started by Run; destroying it with the owner is what cancels
  // them.
  TimeBag time_;
};

Routine Suspends(bool& frameGone, bool& resumed) {
  Probe probe{&frameGone};
  co_await WaitSeconds(1);
  resumed = true;
}

// Sets the same resumed flag as its child, so either of the two going on would show.
Routine SuspendsInChild(bool& outerGone, bool& innerGone, bool& resumed) {
  Probe probe{&outerGone};
  co_await Suspends(innerGone, resumed);
  resumed = true;
}

TEST_F(RoutineTest, DestroyingTheOwnerDestroysSuspendedRoutinesAndTheirChildren) {
  bool frameGone = false, outerGone = false, innerGone = false, resumed = false;
  auto owner = std::make_unique<Owner>(loop);
  owner->Run(Suspends(frameGone, resumed));
  owner->Run(SuspendsInChild(outerGone, innerGone, resumed));
  // Stops halfway through the one-second waits, so both routines are suspended when the owner
  // goes.
  loop.Advance(0.5);
  owner.reset();
  EXPECT_TRUE(frameGone);
  EXPECT_TRUE(outerGone);
  EXPECT_TRUE(innerGone);
  // Goes past the time the waits would have ended, to show that no wake-up is left behind.
  loop.Advance(2);
  EXPECT_FALSE(resumed);
}

// Each flag marks one stage, so the test can tell how far the routine came: past the reset, into
// the next condition, or beyond it.
struct OwnerDeath {
  bool frameGone = false;
  bool ranOn = false;
  bool conditionChecked = false;
  bool resumed = false;
};

// Takes the test's own pointer by reference, as it has to destroy the owner that holds its handle.
// Both referenced objects must outlive the routine.
Routine DestroysItsOwner(std::unique_ptr<Owner>& owner, OwnerDeath& seen) {
  Probe probe{&seen.frameGone};
  co_await WaitSeconds(1);
  owner.reset();      // as a handler that closes the screen running this routine would
  seen.ranOn = true;  // still runs: the routine stops at its next co_await
  // The frame must not be destroyed under code that is still running, as the probe and the
  // parameters live in it.
  EXPECT_FALSE(seen.frameGone);
  // The condition assigns and returns true, so a single check would let the routine go on and set
  // resumed as well.
  co_await WaitUntil([&] { return seen.conditionChecked = true; });  // would read the dead owner
  seen.resumed = true;
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnerIsDestroyedAtItsNextWait) {
  OwnerDeath seen;
  auto owner = std::make_unique<Owner>(loop);
  owner->Run(DestroysItsOwner(owner, seen));
  loop.Advance(1);
  EXPECT_EQ(owner, nullptr);
  EXPECT_TRUE(seen.ranOn);
  EXPECT_TRUE(seen.frameGone);
  EXPECT_FALSE(seen.conditionChecked);
  loop.Advance(2);
  EXPECT_FALSE(seen.resumed);
  EXPECT_TRUE(errors.empty());
}

Routine Tick(int& ticks) {
  for (;;) {
    co_await WaitSeconds(1);
    ++ticks;
  }
}

TEST_F(RoutineTest, StartingAgainIntoTheSameHandleReplacesTheRoutine) {
  int oldTicks = 0, newTicks = 0;
  auto idle = loop.Start(Tick(oldTicks));
  loop.Advance(0.5);
  // The old routine would have ticked at 1.0. The new one starts at 0.5 and ticks at 1.5, where
  // the next advance ends.
  idle = loop.Start(Tick(newTicks));  // restarts the schedule from now
  loop.Advance(1);
  EXPECT_EQ(oldTicks, 0);
  EXPECT_EQ(newTicks, 1);
}

// Uses no fixture, because the loop has to be destroyed before the handle.
TEST(RoutineLifetimeTest, ASuspendedRoutineMayOutliveItsLoop) {
  bool frameGone = false, resumed = false;
  RoutineHandle routine;
  {
    ManualClock clock;
    ManualFrameLoop loop(clock);
    routine = loop.Start(Suspends(frameGone, resumed));
  }
  // With its loop gone the routine no longer counts as active, but the handle still keeps the
  // suspended frame. Cancel then destroys it without running the rest.
  EXPECT_FALSE(routine.Active());
  EXPECT_FALSE(frameGone);
  routine.Cancel();
  EXPECT_TRUE(frameGone);
  EXPECT_FALSE(resumed);
}

}  // namespace
}  // namespace engine::testing
