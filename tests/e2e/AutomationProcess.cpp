/*
 * Starts the game as a child process and holds a strict dialogue with it: one JSON line in, one
 * JSON line back. Commands go through Send, whose answer Command checks for success, and ExitCode
 * drains the remaining output before waiting for the end. IsScreenshot stands apart and judges a
 * picture file the game has written.
 */
#include "tests/e2e/AutomationProcess.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// Real seconds one answer may take: the first ones wait for the game's server to start.
constexpr auto AnswerLimit = std::chrono::seconds(120);

std::vector<std::string> Arguments(const std::filesystem::path& dataDir, const std::string& serverUrl,
                                   const std::vector<std::string>& options) {
  std::vector<std::string> arguments{HEARTLINE_EXE, "--automation", "--data-dir", dataDir.string(), "--content",
                                     HEARTLINE_CONTENT_DIR};
  if (!serverUrl.empty()) arguments.insert(arguments.end(), {"--server", serverUrl});
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

}  // namespace

AutomationProcess::AutomationProcess(const std::filesystem::path& dataDir, const std::string& serverUrl,
                                     const std::vector<std::string>& options)
    : _process(Arguments(dataDir, serverUrl, options), {}, ChildProcess::Input::Pipe) {}

std::optional<AutomationProcess::Json> AutomationProcess::Send(const Json& command) {
  if (!_process.WriteLine(command.dump())) return std::nullopt;
  // The deadline is set anew for each command, so a slow answer takes no time from the next one.
  const auto answer = _process.ReadLine(ChildProcess::Clock::now() + AnswerLimit);
  return answer ? std::optional(Json::parse(*answer)) : std::nullopt;
}

// The failure added here is not fatal: the test runs on, and the empty object lets callers read
// fields with their defaults.
AutomationProcess::Json AutomationProcess::Command(const Json& command) {
  const auto answer = Send(command);
  if (!answer) {
    ADD_FAILURE() << "no answer to " << command.dump();
    return Json::object();
  }
  // An answer without "ok" counts as refused.
  if (answer->value("ok", false) != true) {
    ADD_FAILURE() << command.dump() << " answered " << answer->dump();
    return Json::object();
  }
  return *answer;
}

std::optional<int> AutomationProcess::ExitCode() {
  // One deadline covers both the draining and the wait, so together they share the 120 seconds.
  const auto deadline = ChildProcess::Clock::now() + AnswerLimit;
  // Unread lines are thrown away, since a child blocked on a full pipe could not exit.
  while (_process.ReadLine(deadline)) {
  }
  return _process.Wait(deadline);
}

::testing::AssertionResult IsScreenshot(const std::filesystem::path& file, int width, int height) {
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load(file.c_str()), SDL_FreeSurface);
  if (!loaded) return ::testing::AssertionFailure() << file << " is not a picture: " << IMG_GetError();
  if (loaded->w != width || loaded->h != height) {
    return ::testing::AssertionFailure() << file << " is " << loaded->w << "x" << loaded->h;
  }
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels(
      SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  const auto* row = static_cast<const Uint32*>(pixels->pixels);
  // The pitch is in bytes and may include padding, while RGBA32 takes 4 bytes a pixel: a pitch of
  // 4320 gives a stride of 1080.
  const int stride = pixels->pitch / 4;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (row[y * stride + x] != row[0]) return ::testing::AssertionSuccess();
    }
  }
  return ::testing::AssertionFailure() << file << " is one colour";
}
