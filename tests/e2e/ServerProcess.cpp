#include "tests/e2e/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <regex>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// One line from `fd` without its "\n"; what came before the end when the writer closed first;
// none when no full line came before `deadline`.
std::optional<std::string> ReadLine(int fd, Clock::time_point deadline) {
  std::string line;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;  // interrupted or out of time: checked above
    char c = 0;
    if (read(fd, &c, 1) <= 0 || c == '\n') return line;
    line += c;
  }
}

}  // namespace

ServerProcess::ServerProcess(const std::string& db, int port) {
  int pipeEnds[2];
  // Close-on-exec, so that a server started later does not hold this one's pipe open.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);

  std::vector<std::string> arguments{
      HEARTLINE_SERVER_EXE, "--port", std::to_string(port), "--db", db, "--content", HEARTLINE_CONTENT_DIR};
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  _stdout = pipeEnds[0];
  if (spawned != 0) {
    _pid = -1;
    close(_stdout);
    throw std::runtime_error("cannot start " + arguments[0]);
  }

  const auto line = ReadLine(_stdout, Clock::now() + std::chrono::seconds(StartLimitSeconds));
  std::smatch match;
  if (!line || !std::regex_match(*line, match, std::regex("listening on (http://127\\.0\\.0\\.1:([0-9]+))"))) {
    Kill();
    close(_stdout);
    throw std::runtime_error(line ? "heartline-server did not start: \"" + *line + "\""
                                  : "heartline-server did not start listening in time");
  }
  _baseUrl = match[1].str();
  _port = std::stoi(match[2].str());
}

ServerProcess::~ServerProcess() {
  Kill();
  close(_stdout);
}

void ServerProcess::Kill() {
  if (_pid <= 0) return;
  kill(_pid, SIGKILL);
  waitpid(_pid, nullptr, 0);
  _pid = -1;
}
