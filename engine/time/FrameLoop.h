#pragma once
// The one frame loop of the main thread. Each RunFrame(), in this order:
//   1. timers that are due fire (earliest first; equal times in the order they were set);
//   2. routines whose wait is over resume: timed waits first, in due order, then the per-frame
//      waits (NextFrame, WaitUntil) in the order they began waiting;
//   3. tweens step;
//   4. per-frame hooks run, by FramePhase, then in the order they were added;
//   5. once the frame is over, the calls deferred during it run, in the order they were deferred.
// Anything scheduled during a frame first runs in the next one, so a zero delay means "next frame"
// and a callback that re-arms itself cannot hold a frame forever.
//
// Time() is game seconds since the loop was made, as of the latest frame, read from its Clock;
// there is no time scale. Exceptions from callbacks, routines and tweens never leave RunFrame:
// they go to the error handler (std::cerr unless set), and the loop carries on; a tween that threw
// is killed, a routine that threw has ended.
// Main thread only. Handles may outlive the loop; they are then inert.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/DueQueue.h"
#include "engine/time/Routine.h"
#include "engine/time/TimerHandle.h"
#include "engine/time/Tween.h"

namespace engine {

// When a per-frame hook runs, after timers, routines and tweens.
enum class FramePhase {
  Network,  // completions of web requests
  Update,   // per-frame game logic
  Draw,     // the renderer, last, so it shows the state the frame ended with
};

class FrameLoop {
 public:
  explicit FrameLoop(const Clock& clock);
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;
  virtual ~FrameLoop();

  void RunFrame();  // throws std::logic_error when called from inside a frame
  double Time() const { return time_; }
  double DeltaTime() const { return delta_; }
  std::uint64_t FrameCount() const { return frameCount_; }

  // Runs `callback` once, `seconds` from now (at once-past times: on the next frame).
  [[nodiscard]] TimerHandle After(double seconds, std::function<void()> callback);
  // Runs `callback` every `interval` seconds, the first time one interval from now. A frame that
  // spans several intervals runs it once per interval passed, in order with the other timers.
  // Throws std::invalid_argument unless interval > 0.
  [[nodiscard]] TimerHandle Every(double interval, std::function<void()> callback);
  [[nodiscard]] TimerHandle OnFrame(std::function<void()> callback,
                                    FramePhase phase = FramePhase::Update);
  // Runs `callback` once the current frame is over, outside it (called between frames: once the
  // next one is): for work that takes away what the frame or the caller runs (a scene unloading
  // from its own back button, a session starting again).
  void Defer(std::function<void()> callback);

  // Runs the routine at once up to its first wait; the handle owns it from then on.
  [[nodiscard]] RoutineHandle Start(Routine routine);

  [[nodiscard]] TweenHandle Play(Tween tween);
  [[nodiscard]] TweenHandle Play(Sequence sequence);

  // Something needs every frame: a tween plays or a routine waits for a frame or a condition.
  bool Busy() const;
  // Game time of the earliest pending timer or timed routine wait, if any.
  std::optional<double> NextWakeTime();

  void SetErrorHandler(std::function<void(const std::string&)> handler);

 protected:
  double ClockTimeAt(double gameTime) const { return start_ + gameTime; }
  void RequireOutsideFrame() const;  // throws std::logic_error inside a frame

 private:
  friend struct WaitSeconds;
  friend struct NextFrame;
  friend struct WaitUntil;

  struct Hook {
    FramePhase phase;
    std::uint64_t seq;
    std::shared_ptr<detail::TimerState> state;
  };
  struct FrameWait {
    std::uint64_t seq;
    std::weak_ptr<detail::RoutineTask> task;
  };

  TimerHandle Schedule(double seconds, double interval, std::function<void()> callback);
  template <class Timeline>
  TweenHandle PlayTimeline(Timeline timeline);
  void FireTimers(std::uint64_t seqLimit);
  void ResumeRoutines(std::uint64_t seqLimit);
  void StepTweens(std::uint64_t seqLimit);
  void RunHooks(std::uint64_t seqLimit);

  // Routine waits, registered by the awaitables.
  void Sleep(detail::RoutineTask& task, double seconds);
  void WaitFrame(detail::RoutineTask& task);
  void Resume(const std::shared_ptr<detail::RoutineTask>& task);
  bool ConditionHolds(detail::RoutineTask& task);

  template <class Callback>
  void Guarded(const char* what, Callback&& callback);
  void Report(const char* what, const std::exception_ptr& error);

  const Clock& clock_;
  const double start_;
  double time_ = 0;
  double delta_ = 0;
  std::uint64_t frameCount_ = 0;
  std::uint64_t nextSeq_ = 0;
  bool inFrame_ = false;

  detail::DueQueue<std::shared_ptr<detail::TimerState>> timers_;
  detail::DueQueue<std::weak_ptr<detail::RoutineTask>> sleepers_;
  std::vector<FrameWait> frameWaits_;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;  // in the order played
  std::vector<Hook> hooks_;                                  // sorted by phase, then seq
  std::vector<std::function<void()>> deferred_;
  std::function<void(const std::string&)> onError_;
};

}  // namespace engine
