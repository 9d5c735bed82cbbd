// The real heartline executable under --automation: JSON lines into its stdin, one answer a line
// out of its stdout, through boot, save, screenshot, a missing node and quit.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/engine/data/TempDir.h"
#include "tests/support/ChildProcess.h"

namespace {

using Json = nlohmann::json;

// Real seconds one answer may take: the first ones wait for the in-process server to start.
constexpr auto AnswerLimit = std::chrono::seconds(120);

// heartline --automation as a child process with pipes on its stdin and stdout; its log goes to
// the test's stderr. Killed when the test ends before it exits.
class AutomationProcess {
 public:
  explicit AutomationProcess(const std::filesystem::path& dataDir)
      : _process({HEARTLINE_EXE, "--automation", "--data-dir", dataDir.string(), "--content", HEARTLINE_CONTENT_DIR},
                 {}, ChildProcess::Input::Pipe) {}

  // Sends one command and parses its one-line answer; none when no answer came in time.
  std::optional<Json> Send(const Json& command) {
    if (!_process.WriteLine(command.dump())) return std::nullopt;
    const auto answer = _process.ReadLine(ChildProcess::Clock::now() + AnswerLimit);
    return answer ? std::optional(Json::parse(*answer)) : std::nullopt;
  }

  // The exit code once it has closed its stdout and exited; none when it is still running after
  // the limit.
  std::optional<int> ExitCode() {
    const auto deadline = ChildProcess::Clock::now() + AnswerLimit;
    while (_process.ReadLine(deadline)) {
    }
    return _process.Wait(deadline);
  }

 private:
  ChildProcess _process;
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
