// The frame loop: timers, routine wake-ups, tweens and hooks, one frame at a time.
#include "engine/time/FrameLoop.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {

// An exception_ptr cannot be inspected directly, so the error is rethrown here and sorted by type.
// It must not be null: the callers pass a caught exception or one they have checked.
std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Runs a callback so that cancelling it from inside cannot destroy it while it runs.
void RunInPlace(detail::TimerState& state) {
  state.running = true;
  // The cleanup sits in a destructor so that it also happens when the callback throws. A callback
  // cancelled during its own run is released here, after it has returned.
  struct Done {
    detail::TimerState& state;
    ~Done() {
      state.running = false;
      if (!state.active) state.callback = nullptr;
    }
  } done{state};
  state.callback();
}

}  // namespace

// The clock is held by reference and must outlive the loop. Its reading at this moment becomes
// game time 0.
FrameLoop::FrameLoop(const Clock& clock)
    : clock_(clock),
      start_(clock.Now()),
      onError_([](const std::string& message) { std::cerr << "[time] " << message << '\n'; }) {}

FrameLoop::~FrameLoop() {
  // Handles outlive the loop: make them inert and let go of what the callbacks captured.
  for (auto& entry : timers_.TakeAll()) entry.item->Cancel();
  for (auto& hook : hooks_) hook.state->Cancel();
  for (auto& tween : tweens_) tween->Cancel();
  // Sleeping routines stay owned by their handles. With a null loop, CanWait() is false, so
  // Active() turns false and a later co_await parks the routine for good.
  for (auto& entry : sleepers_.TakeAll()) {
    if (auto task = entry.item.lock()) task->loop = nullptr;
  }
  for (auto& wait : frameWaits_) {
    if (auto task = wait.task.lock()) task->loop = nullptr;
  }
}

void FrameLoop::RequireOutsideFrame() const {
  if (inFrame_) throw std::logic_error("RunFrame called from inside a frame");
}

void FrameLoop::RunFrame() {
  RequireOutsideFrame();
  {
    struct InFrame {
      bool& flag;
      explicit InFrame(bool& f) : flag(f) { flag = true; }
      ~InFrame() { flag = false; }
    } inFrame{inFrame_};
    // Game time never runs backwards: if the clock reads 3 s after the start while time_ is
    // already 4, the frame stays at 4 with a delta of 0.
    const double now = std::max(clock_.Now() - start_, time_);
    delta_ = now - time_;
    time_ = now;
    ++frameCount_;
    const std::uint64_t seqLimit = nextSeq_;  // scheduled from here on waits for the next frame
    FireTimers(seqLimit);
    ResumeRoutines(seqLimit);
    StepTweens(seqLimit);
    RunHooks(seqLimit);
  }
  // A deferred call may defer another; that one runs too, still outside the frame.
  while (!deferred_.empty()) {
    // Taken out of the vector before it runs, because the callback may call Defer and make the
    // vector reallocate.
    auto callback = std::move(deferred_.front());
    deferred_.erase(deferred_.begin());
    Guarded("a deferred call", callback);
  }
}

void FrameLoop::Defer(std::function<void()> callback) { deferred_.push_back(std::move(callback)); }

TimerHandle FrameLoop::After(double seconds, std::function<void()> callback) {
  return Schedule(seconds, 0, std::move(callback));
}

TimerHandle FrameLoop::Every(double interval, std::function<void()> callback) {
  // Written as a negation so that NaN is refused too. An interval of zero would re-arm at the same
  // due time and keep FireTimers draining forever.
  if (!(interval > 0)) throw std::invalid_argument("Every needs an interval above zero");
  return Schedule(interval, interval, std::move(callback));
}

TimerHandle FrameLoop::Schedule(double seconds, double interval, std::function<void()> callback) {
  auto state = std::make_shared<detail::TimerState>();
  state->callback = std::move(callback);
  state->interval = interval;
  // The delay counts from the time of the latest frame, not from the clock's present reading. A
  // negative delay counts as zero.
  timers_.Push(time_ + std::max(seconds, 0.0), nextSeq_++, state);
  return TimerHandle(std::move(state));
}

TimerHandle FrameLoop::OnFrame(std::function<void()> callback, FramePhase phase) {
  auto state = std::make_shared<detail::TimerState>();
  state->callback = std::move(callback);
  // upper_bound finds the place behind all hooks of the same phase, which keeps hooks_ sorted
  // without a sort: a new Update hook goes after the older Update hooks and before the first Draw
  // hook.
  const auto later =
      std::upper_bound(hooks_.begin(), hooks_.end(), phase,
                       [](FramePhase p, const Hook& hook) { return p < hook.phase; });
  hooks_.insert(later, Hook{phase, nextSeq_++, state});
  return TimerHandle(std::move(state));
}

RoutineHandle FrameLoop::Start(Routine routine) {
  auto task = std::make_shared<detail::RoutineTask>();
  // Ownership of the coroutine moves to the task, so the Routine parameter no longer destroys it
  // on return.
  task->root = std::exchange(routine.handle_, {});
  if (!task->root) return {};
  task->loop = this;
  task->root.promise().task = task.get();
  task->current = task->root;
  Resume(task);
  return RoutineHandle(std::move(task));
}

template <class Timeline>
TweenHandle FrameLoop::PlayTimeline(Timeline timeline) {
  auto state = std::make_shared<detail::TweenState>(std::move(timeline), time_, nextSeq_++);
  tweens_.push_back(state);
  return TweenHandle(std::move(state));
}

TweenHandle FrameLoop::Play(Tween tween) { return PlayTimeline(std::move(tween)); }

TweenHandle FrameLoop::Play(Sequence sequence) { return PlayTimeline(std::move(sequence)); }

// Timers, timed waits and hooks do not count, so a manual loop may jump over idle time;
// NextWakeTime tells it how far.
bool FrameLoop::Busy() const {
  const auto waiting = [](const FrameWait& wait) { return !wait.task.expired(); };
  const auto playing = [](const auto& tween) { return tween->Active(); };
  return !deferred_.empty() || std::any_of(frameWaits_.begin(), frameWaits_.end(), waiting) ||
         std::any_of(tweens_.begin(), tweens_.end(), playing);
}

// Not const, because looking for the earliest live entry discards cancelled timers and ended
// routines from the front of the queues.
std::optional<double> FrameLoop::NextWakeTime() {
  const auto timer = timers_.NextDue([](const auto& state) { return state->active; });
  const auto routine = sleepers_.NextDue([](const auto& task) { return !task.expired(); });
  if (timer && routine) return std::min(*timer, *routine);
  return timer ? timer : routine;
}

void FrameLoop::SetErrorHandler(std::function<void(const std::string&)> handler) {
  onError_ = std::move(handler);
}

void FrameLoop::FireTimers(std::uint64_t seqLimit) {
  timers_.Drain(time_ + kTimeTolerance, seqLimit, [this](auto& entry) {
    const std::shared_ptr<detail::TimerState>& state = entry.item;
    if (!state->active) return;
    // With an interval of 1 set at time 0, a frame at 3.5 fires the ticks due at 1, 2 and 3 and
    // leaves one at 4. Keeping the old seq lets the re-armed ticks pass seqLimit within the same
    // drain.
    if (state->interval > 0) {
      // Re-armed from its due time, not from now, so ticks neither drift nor get lost.
      timers_.Push(entry.due + state->interval, entry.seq, state);
      Guarded("timer", [&] { RunInPlace(*state); });
    } else {
      // Cleared before the call, so the handle already reads inactive inside the callback. The
      // callback is moved out of the state and its captures go once it returns.
      state->active = false;
      Guarded("timer", std::exchange(state->callback, nullptr));
    }
  });
}

void FrameLoop::ResumeRoutines(std::uint64_t seqLimit) {
  sleepers_.Drain(time_ + kTimeTolerance, seqLimit, [this](auto& entry) {
    if (auto task = entry.item.lock()) Resume(task);
  });
  std::vector<FrameWait> stillWaiting;
  // The member is emptied first, so routines that wait again append to a fresh vector and not to
  // the one being walked.
  for (FrameWait& wait : std::exchange(frameWaits_, {})) {
    auto task = wait.task.lock();
    if (!task) continue;
    // The seq test comes first, so a condition is not checked again in the frame its wait began.
    if (wait.seq >= seqLimit || !ConditionHolds(*task)) {
      stillWaiting.push_back(std::move(wait));
    } else {
      Resume(task);
    }
  }
  // Waits that began during this pass queue up behind the older ones.
  frameWaits_.insert(frameWaits_.begin(), std::make_move_iterator(stillWaiting.begin()),
                     std::make_move_iterator(stillWaiting.end()));
}

bool FrameLoop::ConditionHolds(detail::RoutineTask& task) {
  if (!task.until) return true;
  try {
    return (*task.until)();
  } catch (...) {
    task.waitError = std::current_exception();  // rethrown inside the routine
    // Counts as fulfilled so that the routine resumes and WaitUntil can throw the stored error at
    // its co_await.
    return true;
  }
}

void FrameLoop::StepTweens(std::uint64_t seqLimit) {
  const std::size_t count = tweens_.size();  // a callback may play more tweens
  for (std::size_t i = 0; i < count; ++i) {
    // A copy of the pointer, since a callback that plays a tween can reallocate tweens_ during the
    // step.
    const std::shared_ptr<detail::TweenState> tween = tweens_[i];
    if (tween->Seq() >= seqLimit) continue;
    try {
      tween->StepTo(time_);
    } catch (...) {
      tween->Cancel();
      Report("tween", std::current_exception());
    }
  }
  std::erase_if(tweens_, [](const auto& tween) { return !tween->Active(); });
}

void FrameLoop::RunHooks(std::uint64_t seqLimit) {
  const std::vector<Hook> hooks = hooks_;  // a hook may add or cancel hooks
  // The copies share their state with hooks_, so a hook cancelled by an earlier one in this frame
  // is skipped.
  for (const Hook& hook : hooks) {
    if (hook.seq < seqLimit && hook.state->active)
      Guarded("frame hook", [&] { RunInPlace(*hook.state); });
  }
  std::erase_if(hooks_, [](const Hook& hook) { return !hook.state->active; });
}

void FrameLoop::Sleep(detail::RoutineTask& task, double seconds) {
  // The queue holds only a weak reference: dropping the handle can destroy the routine at once,
  // and its entry is ignored when it comes due.
  sleepers_.Push(time_ + std::max(seconds, 0.0), nextSeq_++, task.weak_from_this());
}

void FrameLoop::WaitFrame(detail::RoutineTask& task) {
  frameWaits_.push_back({nextSeq_++, task.weak_from_this()});
}

void FrameLoop::Resume(const std::shared_ptr<detail::RoutineTask>& task) {
  task->current.resume();  // the caller's reference keeps the task alive if it cancels itself
  // Not done means the routine is parked at a wait, or was cancelled and will be destroyed with
  // the last reference to its task.
  if (!task->root.done()) return;
  if (const auto& error = task->root.promise().error) Report("routine", error);
  task->root.destroy();  // finished: let go of the frame and its captures now
  // Nulled so that the task's destructor does not destroy the frame a second time and the handle
  // reads inactive.
  task->root = {};
}

template <class Callback>
void FrameLoop::Guarded(const char* what, Callback&& callback) {
  try {
    callback();
  } catch (...) {
    Report(what, std::current_exception());
  }
}

void FrameLoop::Report(const char* what, const std::exception_ptr& error) {
  // An empty handler silences the reports.
  if (onError_) onError_(std::string(what) + " failed: " + Describe(error));
}

}  // namespace engine
