/*
 * Starts an executable with its stdout, and its stdin if asked, on pipes, and lets a test talk to
 * it line by line. Waits take a fixed point in time, from which the time left is computed anew
 * after each interruption. The process id and the stdin descriptor double as state: -1 means
 * reaped or closed, and the methods check for it before using them.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// Milliseconds for poll() until `deadline`, 0 once it has passed.
int MillisecondsLeft(ChildProcess::Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ChildProcess::Clock::now());
  // A negative timeout would make poll() wait forever, so a deadline in the past becomes 0.
  return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

// Waits until `fd` is readable; false past `deadline`.
bool PollReadable(int fd, ChildProcess::Clock::time_point deadline) {
  for (;;) {
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    const int polled = poll(&ready, 1, MillisecondsLeft(deadline));
    // A closed pipe counts as ready too; the read() that follows then reports the end.
    if (polled > 0) return true;
    if (polled == 0 || MillisecondsLeft(deadline) == 0) return false;  // out of time, or interrupted at its end
  }
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  // The pointers lead into `texts`, which must outlive them unchanged. The null at the end is how
  // posix_spawn() finds the end of the list.
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, const std::vector<std::string>& extraEnvironment,
                           Input input) {
  // Close-on-exec, so that a child started later does not hold this one's pipes open.
  int out[2];
  int in[2] = {-1, -1};
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  if (input == Input::Pipe) {
    if (pipe2(in, O_CLOEXEC) != 0) {
      close(out[0]);
      close(out[1]);
      throw std::runtime_error("pipe2 failed");
    }
    // A child that dies early must fail the test, not kill it with SIGPIPE on the next write.
    signal(SIGPIPE, SIG_IGN);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicate on the standard descriptor does not inherit close-on-exec, so it stays open in
  // the child while the originals close.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  if (input == Input::Pipe) posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);

  // The extra variables come first because a lookup normally takes the first match, so they
  // override inherited ones of the same name.
  std::vector<std::string> environment(extraEnvironment);
  for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
  const int spawned =
      posix_spawn(&_pid, argv.at(0).c_str(), &actions, nullptr, Pointers(argv).data(), Pointers(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the write end, reading would never reach the end of the output.
  close(out[1]);
  _stdout = out[0];
  if (input == Input::Pipe) {
    close(in[0]);
    _stdin = in[1];
  }
  if (spawned != 0) {
    _pid = -1;
    close(_stdout);
    if (_stdin >= 0) close(_stdin);
    throw std::runtime_error("cannot start " + argv[0]);
  }
}

ChildProcess::~ChildProcess() {
  if (_pid > 0) {
    kill(_pid, SIGKILL);
    // Reaps the killed child, which would otherwise remain as a zombie.
    waitpid(_pid, nullptr, 0);
  }
  CloseInput();
  close(_stdout);
}

std::optional<std::string> ChildProcess::ReadLine(Clock::time_point deadline) {
  std::string line;
  for (;;) {
    if (!PollReadable(_stdout, deadline)) return std::nullopt;
    char c = 0;
    // Reading single bytes takes nothing beyond the newline, so no buffer has to be kept between
    // calls. A last line without a newline is dropped.
    if (read(_stdout, &c, 1) <= 0) return std::nullopt;
    if (c == '\n') return line;
    line += c;
  }
}

bool ChildProcess::WriteLine(const std::string& text) {
  if (_stdin < 0) return false;
  const std::string line = text + "\n";
  for (size_t written = 0; written < line.size();) {
    // A pipe may take only part of the line, so the rest is written in further rounds.
    const ssize_t wrote = write(_stdin, line.data() + written, line.size() - written);
    if (wrote <= 0) return false;
    written += static_cast<size_t>(wrote);
  }
  return true;
}

void ChildProcess::CloseInput() {
  if (_stdin < 0) return;
  close(_stdin);
  _stdin = -1;
}

void ChildProcess::Signal(int signal) {
  if (_pid > 0) kill(_pid, signal);  // never kill(-1, ...): that is every process we may signal
}

std::optional<int> ChildProcess::Wait(Clock::time_point deadline) {
  if (_pid <= 0) return std::nullopt;
  int status = 0;
  for (;;) {
    // Asked before the deadline is checked, so a child that has already exited is reaped even with
    // a deadline in the past.
    const pid_t reaped = waitpid(_pid, &status, WNOHANG);
    if (reaped == _pid) break;
    if (reaped < 0 || Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The system may give the id to another process from now on, so Signal() and the destructor must
  // not use it again.
  _pid = -1;
  return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
}
