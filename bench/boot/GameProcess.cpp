/*
 * Builds the command line of a game process, feeds it commands one at a time and reports how it
 * ended. A caller redirects the log first, so that children started later inherit it, then starts
 * the process from HeartlineCommand and TourOptions, passes TourLines to Drive and finishes with
 * QuitAndWait. A failed step surfaces as an exception, and LogTail then supplies the context for
 * its message.
 */
#include "bench/boot/GameProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>
#include <stdexcept>

namespace {

// Long enough for the slowest tour step on a busy machine.
constexpr auto AnswerLimit = std::chrono::seconds(120);

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  // The search resumes after the inserted text, so a replacement that itself contains `what` is
  // not expanded again. `what` must not be empty, since an empty string matches at every position.
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

}  // namespace

void RedirectLog(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The copy made by dup2 does not carry close-on-exec, so children inherit stderr while the extra
  // descriptor stays out of them.
  if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) throw std::runtime_error("cannot write the log " + file.string());
  close(fd);
}

std::string LogTail(const std::filesystem::path& file, int lines) {
  std::ifstream in(file);
  std::deque<std::string> tail;
  for (std::string line; std::getline(in, line);) {
    tail.push_back(line);
    // Memory stays bounded by `lines` however long the log grows; a file that cannot be read gives
    // an empty text.
    if (static_cast<int>(tail.size()) > lines) tail.pop_front();
  }
  std::string text;
  for (const auto& line : tail) text += "    " + line + "\n";
  return text;
}

std::vector<std::string> HeartlineCommand(const std::filesystem::path& dataDir,
                                          const std::vector<std::string>& options) {
  std::vector<std::string> command = {HEARTLINE_EXE, "--content", HEARTLINE_CONTENT_DIR, "--data-dir",
                                      dataDir.string()};
  command.insert(command.end(), options.begin(), options.end());
  return command;
}

std::vector<std::string> TourOptions() {
  std::ifstream in(HEARTLINE_TOUR_ARGS_FILE);
  std::vector<std::string> options;
  for (std::string option; in >> option;) options.push_back(option);
  return options;
}

std::vector<std::string> TourLines(const std::filesystem::path& shots) {
  std::ifstream in(HEARTLINE_TOUR_FILE);
  if (!in) throw std::runtime_error("cannot read the tour " + std::string(HEARTLINE_TOUR_FILE));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // Matched as plain text, not parsed, so the tour has to write its commands without a space
    // after the colon.
    if (line.find(R"("cmd":"quit")") != std::string::npos) continue;
    if (line.find(R"("cmd":"screenshot")") != std::string::npos && shots.empty()) continue;
    lines.push_back(Replaced(line, "{shots}", shots.string()));
  }
  return lines;
}

void Drive(ChildProcess& game, const std::vector<std::string>& commands) {
  for (const std::string& command : commands) {
    const bool sent = game.WriteLine(command);
    // Each command gets the full AnswerLimit afresh, and a failed write counts as no answer.
    const auto answer = sent ? game.ReadLine(ChildProcess::Clock::now() + AnswerLimit) : std::nullopt;
    if (!answer || !answer->starts_with(R"({"ok":true)")) {
      throw std::runtime_error("heartline failed " + command + ": " + answer.value_or("no answer"));
    }
  }
}

void QuitAndWait(ChildProcess& game) {
  Drive(game, {R"({"cmd":"quit"})"});
  game.CloseInput();
  const auto code = game.Wait(ChildProcess::Clock::now() + AnswerLimit);
  if (code != 0) throw std::runtime_error("heartline did not end well after the quit");
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  // An even count averages the middle pair: 1, 2, 3, 10 gives 2.5.
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}
