// Routine ownership and the awaitables that park a routine on its frame loop.
#include "engine/time/Routine.h"

#include "engine/time/FrameLoop.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  auto& task = *parent.promise().task;
  if (!task.CanWait()) return std::noop_coroutine();
  child.promise().task = &task;
  child.promise().parent = parent;
  return child;  // the child starts now; it hands control back to the parent when it ends
}

namespace detail {

RoutineTask::~RoutineTask() {
  if (root) root.destroy();
}

}  // namespace detail

void WaitSeconds::await_suspend(Routine::Handle self) const {
  auto& task = *self.promise().task;
  if (!task.CanWait()) return;  // cancelled: stays suspended until its owner lets go
  task.current = self;
  task.loop->Sleep(task, seconds);
}

void NextFrame::await_suspend(Routine::Handle self) const {
  auto& task = *self.promise().task;
  if (!task.CanWait()) return;
  task.current = self;
  task.until = nullptr;
  task.loop->WaitFrame(task);
}

bool WaitUntil::await_suspend(Routine::Handle self) {
  task = self.promise().task;
  if (!task->CanWait()) return true;
  if (condition()) return false;  // already true: go on without waiting for a frame
  task->current = self;
  task->until = &condition;
  task->loop->WaitFrame(*task);
  return true;
}

void WaitUntil::await_resume() const {
  if (task && task->waitError) std::rethrow_exception(std::exchange(task->waitError, nullptr));
}

}  // namespace engine
