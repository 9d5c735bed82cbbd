#pragma once
// An executable run by a test as a child process: its stdout on a pipe, its stdin on one too when
// asked, its stderr the test's own. Killed with SIGKILL when it is still running at the end:
//
//   ChildProcess child({"/path/to/exe", "--flag"}, {"NAME=value"}, ChildProcess::Input::Pipe);
//   child.WriteLine("hello");
//   const auto answer = child.ReadLine(ChildProcess::Clock::now() + std::chrono::seconds(10));
//   child.Signal(SIGTERM);
//   EXPECT_EQ(child.Wait(ChildProcess::Clock::now() + std::chrono::seconds(10)), std::optional(0));

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Input { None, Pipe };

  // Starts argv[0] (a path) with `extraEnvironment` ("NAME=value") ahead of this process's own.
  // Throws std::runtime_error when it cannot start.
  explicit ChildProcess(std::vector<std::string> argv, const std::vector<std::string>& extraEnvironment = {},
                        Input input = Input::None);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // One full line from its stdout without the "\n"; none at the end of its output or past `deadline`.
  std::optional<std::string> ReadLine(Clock::time_point deadline);
  // Writes `text` and "\n" to its stdin; false when it cannot (no pipe, or the child closed it).
  bool WriteLine(const std::string& text);
  // Closes its stdin, so that it reads the end of input.
  void CloseInput();

  void Signal(int signal);
  // Its exit status once it has exited; none when it was ended by a signal or still runs at
  // `deadline`.
  std::optional<int> Wait(Clock::time_point deadline);
  // Its process id, for reading its /proc entry; -1 once reaped.
  pid_t Pid() const { return _pid; }

 private:
  pid_t _pid = -1;  // -1 once reaped
  int _stdin = -1;  // write end of the pipe on its stdin
  int _stdout = -1;  // read end of the pipe on its stdout
};
