#pragma once
// Timed routines as C++20 coroutines, run by the frame loop:
//
//   Routine UpgradesScreen::AfterPurchase() {
//     co_await WaitSeconds(2.7);
//     bus.Publish(GlowEffectMessage{false});
//   }
//   routines += loop.Start(AfterPurchase());   // the screen's TimeBag cancels it with the screen
//
// Start runs the routine at once up to its first wait. Inside, co_await:
//   WaitSeconds(s)    resumes on the first frame at least s seconds later (s <= 0: the next frame);
//   NextFrame()       resumes on the next frame;
//   WaitUntil(cond)   checks cond once per frame and resumes on the first frame it holds; when it
//                     already holds, the routine goes on at once without waiting for a frame;
//   another Routine   runs it as a child; the parent goes on when the child finishes, and an
//                     exception leaving the child is rethrown in the parent.
// An exception leaving the outermost routine ends it and is reported through the loop's error
// handler. Cancelling destroys the coroutine frames (locals included), also while suspended. A
// routine that cancels itself, or destroys its owner, keeps running until its next co_await and is
// destroyed there: code in between must not touch the dead owner.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/time/OwnedState.h"

namespace engine {

class FrameLoop;
namespace detail {
struct RoutineTask;
}

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineTask* task = nullptr;  // set when started, or when awaited by a parent
    std::coroutine_handle<> parent;       // resumed when this routine finishes
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct ToParent {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept {
          auto parent = self.promise().parent;
          return parent ? parent : std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return ToParent{};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();  // a routine never started is simply destroyed

  // Awaiting a routine from another routine runs it as a child.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

 private:
  friend class FrameLoop;
  explicit Routine(Handle handle) : handle_(handle) {}

  Handle handle_;
};

namespace detail {

// One started routine with its children: what the loop wakes up and what a handle owns.
struct RoutineTask : std::enable_shared_from_this<RoutineTask> {
  FrameLoop* loop = nullptr;        // null once the loop has gone
  Routine::Handle root;             // owned; destroying it destroys the children it awaits
  std::coroutine_handle<> current;  // the innermost frame, the one to resume
  const std::function<bool()>* until = nullptr;  // the per-frame condition, null for NextFrame
  std::exception_ptr waitError;                  // thrown by the condition, rethrown in the routine
  bool cancelled = false;

  RoutineTask() = default;
  RoutineTask(const RoutineTask&) = delete;
  RoutineTask& operator=(const RoutineTask&) = delete;
  ~RoutineTask();

  void Cancel() { cancelled = true; }
  bool CanWait() const { return loop && !cancelled; }
};

}  // namespace detail

// Move-only owner of a started routine: destroying, overwriting or Cancel() ends it.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  void Cancel() { task_.Reset(); }
  // False once finished or cancelled, and once its loop has gone.
  bool Active() const { return task_.Get() && task_.Get()->CanWait() && task_.Get()->root; }

 private:
  friend class FrameLoop;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineTask> task) : task_(std::move(task)) {}

  detail::OwnedState<detail::RoutineTask> task_;
};

struct WaitSeconds {
  explicit WaitSeconds(double seconds) : seconds(seconds) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle self) const;
  void await_resume() const noexcept {}

  double seconds;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle self) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Routine::Handle self);
  void await_resume() const;

  std::function<bool()> condition;
  detail::RoutineTask* task = nullptr;
};

}  // namespace engine
