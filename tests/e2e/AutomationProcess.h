#pragma once
// heartline --automation as a child process: JSON lines into its stdin, one answer a line out of
// its stdout; its log goes to the test's stderr. Killed when the test ends before it exits.
//
//   AutomationProcess game(dataDir, server.BaseUrl());
//   Json answer = game.Command({{"cmd", "tap"}, {"path", "Main//settingsButton"}});  // fails the test unless ok
//   EXPECT_EQ(game.ExitCode(), std::optional(0));

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

class AutomationProcess {
 public:
  using Json = nlohmann::json;

  // `serverUrl` empty: the game runs its own server in-process. `options` go to heartline after
  // the folders and the server.
  explicit AutomationProcess(const std::filesystem::path& dataDir, const std::string& serverUrl = {},
                             const std::vector<std::string>& options = {});

  // Sends one command and parses its one-line answer; none when no answer came in time.
  std::optional<Json> Send(const Json& command);
  // Sends one command and returns its answer, adding a test failure (with the answer) unless it
  // came and was ok; an empty object then.
  Json Command(const Json& command);

  // The exit code once it has closed its stdout and exited; none when it is still running after
  // the limit.
  std::optional<int> ExitCode();

 private:
  ChildProcess _process;
};

// Whether `file` is a PNG of `width` x `height` pixels that holds more than one colour.
::testing::AssertionResult IsScreenshot(const std::filesystem::path& file, int width, int height);
