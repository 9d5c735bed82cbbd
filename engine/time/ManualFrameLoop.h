#pragma once
// The frame loop on a manual clock, for tests, automation and simulation: time moves only when the
// loop is told to move it, and each move runs the frames in between. A loop on the real clock has
// no such calls.
//
//   ManualClock clock;
//   ManualFrameLoop loop(clock);
//   loop.Advance(2.7);             // 1/60 s frames, the last one shortened to land on 2.7
//   loop.FastForward(7 * 86400.0); // a week: jumps from wake-up to wake-up while nothing animates

#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"

namespace engine {

inline constexpr double kDefaultFrameStep = 1.0 / 60;

class ManualFrameLoop : public FrameLoop {
 public:
  explicit ManualFrameLoop(ManualClock& clock) : FrameLoop(clock), clock_(clock) {}

  // Runs frames of `frameStep` until `seconds` have passed. Throws std::invalid_argument unless
  // frameStep > 0.
  void Advance(double seconds, double frameStep = kDefaultFrameStep);

  // Covers `seconds` like Advance, but whenever nothing is Busy() it jumps straight to the next
  // wake-up (or the end) in one frame. Timers and timed waits land on their exact due times;
  // per-frame hooks and DeltaTime see fewer, longer frames.
  void FastForward(double seconds, double frameStep = kDefaultFrameStep);

  // Runs until the earliest pending wake-up has been served, jumping when idle. False, and no
  // frame, when nothing is pending.
  bool AdvanceToNextTimer(double frameStep = kDefaultFrameStep);

 private:
  void RunUntil(double clockTarget, double frameStep, bool jump);

  ManualClock& clock_;
};

}  // namespace engine
