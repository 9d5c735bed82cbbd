// The heartline-server executable: what it prints, where its secrets come from, how it stops.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/engine/data/TempDir.h"

extern char** environ;

namespace server {
namespace {

// heartline-server as a child process, its stdout on a pipe; killed if a test leaves it running.
class ServerProcess {
 public:
  ServerProcess(std::vector<std::string> arguments, const std::vector<std::string>& extraEnvironment) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    arguments.insert(arguments.begin(), HEARTLINE_SERVER_EXE);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment(extraEnvironment);
    for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
    std::vector<char*> envp;
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    const int spawned = posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    _stdout = fdopen(pipeEnds[0], "r");
    if (spawned != 0) throw std::runtime_error("cannot start " + arguments[0]);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess() {
    if (_pid > 0) {
      kill(_pid, SIGKILL);
      waitpid(_pid, nullptr, 0);
    }
    std::fclose(_stdout);
  }

  // The next line it prints; "" once its stdout closed.
  std::string Line() {
    char line[512];
    return std::fgets(line, sizeof line, _stdout) == nullptr ? std::string() : std::string(line);
  }

  // Sends the signal and gives the exit status, or -1 when it did not exit normally.
  int Stop(int signal) {
    kill(_pid, signal);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t _pid = -1;
  std::FILE* _stdout = nullptr;
};

class MainTest : public testing::TestWithParam<int> {};

TEST_P(MainTest, PrintsWhereItListensTakesItsSecretsFromTheEnvironmentAndStopsOnTheSignal) {
  engine::TempDir dir;
  ServerProcess process({"--port", "0", "--db", "sqlite:" + (dir / "heartline.db").string()},
                        {"HEARTLINE_PLATFORM_SECRET=platform-secret-from-the-environment",
                         "HEARTLINE_ANALYTICS_KEY=analytics-key-from-the-environment"});

  const std::string line = process.Line();
  std::smatch match;
  ASSERT_TRUE(std::regex_match(line, match, std::regex("listening on (http://127\\.0\\.0\\.1:[1-9][0-9]*)\n"))) << line;
  httplib::Client client(match[1].str());

  const auto time = client.Get("/v1/time");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->status, 200);
  const auto handshake = client.Post("/v1/handshake", {{"Authorization", "Bearer platform-secret-from-the-environment"}},
                                     R"({"user_id": "u1"})", "application/json");
  ASSERT_TRUE(handshake);
  EXPECT_EQ(handshake->status, 200);
  const auto events = client.Post("/v1/analytics/events", {{"X-Api-Key", "analytics-key-from-the-environment"}},
                                  R"({"user_id": "u1", "events": []})", "application/json");
  ASSERT_TRUE(events);
  EXPECT_EQ(events->status, 200);
  const auto clock = client.Post("/admin/v1/clock", R"({"offset_seconds": 60})", "application/json");
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->status, 404);  // no --dev

  EXPECT_EQ(process.Stop(GetParam()), 0);
  EXPECT_EQ(process.Line(), "");
}

std::string SignalName(const testing::TestParamInfo<int>& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; }

INSTANTIATE_TEST_SUITE_P(Signals, MainTest, testing::Values(SIGTERM, SIGINT), SignalName);

}  // namespace
}  // namespace server
