// Moving a manual-clock loop through time, frame by frame or jump by jump.
#include "engine/time/ManualFrameLoop.h"

#include <stdexcept>

namespace engine {

void ManualFrameLoop::Advance(double seconds, double frameStep) {
  RunUntil(clock_.Now() + seconds, frameStep, false);
}

void ManualFrameLoop::FastForward(double seconds, double frameStep) {
  RunUntil(clock_.Now() + seconds, frameStep, true);
}

bool ManualFrameLoop::AdvanceToNextTimer(double frameStep) {
  const auto wake = NextWakeTime();
  if (!wake) return false;
  const double wakeAt = ClockTimeAt(*wake);
  // Something already due is served by an ordinary frame.
  RunUntil(wakeAt > clock_.Now() ? wakeAt : clock_.Now() + frameStep, frameStep, true);
  return true;
}

void ManualFrameLoop::RunUntil(double clockTarget, double frameStep, bool jump) {
  if (!(frameStep > 0)) throw std::invalid_argument("the frame step must be above zero");
  RequireOutsideFrame();  // before the clock moves
  while (clock_.Now() < clockTarget) {
    const double now = clock_.Now();
    double next = now + frameStep;
    if (jump && !Busy()) {
      // A wake-up that is already due is served by an ordinary frame, so a routine waiting zero
      // seconds in a loop still moves time on.
      const auto wake = NextWakeTime();
      const double wakeAt = wake ? ClockTimeAt(*wake) : clockTarget;
      if (wakeAt > now) next = wakeAt;
    }
    // Land exactly on the target instead of leaving a sliver of a frame for rounding.
    if (clockTarget - next < frameStep * 1e-6) next = clockTarget;
    clock_.AdvanceTo(next);
    RunFrame();
  }
}

}  // namespace engine
