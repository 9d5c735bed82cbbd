// The real heartline executable under --automation: JSON lines into its stdin, one answer a line
// out of its stdout, through boot, save, screenshot, a missing node and quit.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/data/TempDir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// Real seconds one answer may take: the first ones wait for the in-process server to start.
constexpr auto AnswerLimit = std::chrono::seconds(120);

// heartline --automation as a child process with pipes on its stdin and stdout; its log goes to
// the test's stderr. Killed when the test ends before it exits.
class AutomationProcess {
 public:
  explicit AutomationProcess(const std::filesystem::path& dataDir) {
    // A child that dies early must fail the test, not kill it with SIGPIPE on the next write.
    signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> arguments{HEARTLINE_EXE, "--automation", "--data-dir", dataDir.string(),
                                       "--content", HEARTLINE_CONTENT_DIR};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    _stdin = in[1];
    _stdout = out[0];
    if (spawned != 0) {
      _pid = -1;
      throw std::runtime_error("cannot start " + arguments[0]);
    }
  }
  AutomationProcess(const AutomationProcess&) = delete;
  AutomationProcess& operator=(const AutomationProcess&) = delete;
  ~AutomationProcess() {
    if (_pid > 0) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
    close(_stdin);
    close(_stdout);
  }

  // Sends one command and parses its one-line answer; none when no answer came in time.
  std::optional<Json> Send(const Json& command) {
    const std::string line = command.dump() + "\n";
    if (write(_stdin, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return std::nullopt;
    const auto answer = ReadLine();
    return answer ? std::optional(Json::parse(*answer)) : std::nullopt;
  }

  // The exit code once it has closed its stdout and exited; none when it is still running after
  // the limit.
  std::optional<int> ExitCode() {
    while (ReadLine()) {
    }
    if (!_closed) return std::nullopt;
    int status = 0;
    if (waitpid(_pid, &status, 0) != _pid) return std::nullopt;
    _pid = -1;
    return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
  }

 private:
  // One full line from its stdout without the "\n"; none at the end of output or past the limit.
  std::optional<std::string> ReadLine() {
    const auto deadline = Clock::now() + AnswerLimit;
    std::string line;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      pollfd ready{.fd = _stdout, .events = POLLIN, .revents = 0};
      if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;  // interrupted or out of time: checked above
      char c = 0;
      if (read(_stdout, &c, 1) <= 0) {
        _closed = true;
        return std::nullopt;
      }
      if (c == '\n') return line;
      line += c;
    }
  }

  pid_t _pid = -1;
  int _stdin = -1;
  int _stdout = -1;
  bool _closed = false;
};

bool StartsWithPngSignature(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(8, '\0');
  return in.read(head.data(), static_cast<std::streamsize>(head.size())) && head == "\x89PNG\r\n\x1a\n";
}

TEST(AutomationTest, TheExecutableBootsAnswersEachCommandOnItsOwnLineAndExitsCleanlyOnQuit) {
  engine::TempDir dir;
  AutomationProcess game(dir / "data");

  const auto booted = game.Send({{"cmd", "wait"}, {"log", "LoadScreens ended"}, {"timeout", 30}});
  ASSERT_TRUE(booted);
  ASSERT_EQ(booted->value("ok", false), true) << booted->dump();
  EXPECT_GT(booted->value("time", 0.0), 0.0);

  const auto saved = game.Send({{"cmd", "save"}});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->value("ok", false), true) << saved->dump();
  EXPECT_TRUE(saved->contains(Json::json_pointer("/save/resourcesValues/Money"))) << saved->dump();

  const auto png = dir / "boot.png";
  const auto shot = game.Send({{"cmd", "screenshot"}, {"file", png.string()}});
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->value("ok", false), true) << shot->dump();
  EXPECT_TRUE(StartsWithPngSignature(png));

  const auto missing = game.Send({{"cmd", "get"}, {"path", "Nope"}});
  ASSERT_TRUE(missing);
  EXPECT_EQ(*missing, Json({{"ok", false}, {"error", "not found: Nope"}}));

  const auto quit = game.Send({{"cmd", "quit"}});
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->value("ok", false), true) << quit->dump();
  EXPECT_EQ(game.ExitCode(), std::optional(0));
}

}  // namespace
