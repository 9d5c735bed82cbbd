// heartline_boot_bench: how quickly a returning player reaches the hub. A new player first tours the
// game (scripts/tour.jsonl without its screenshots) under `heartline --automation`; then each run
// boots a fresh copy of that data folder as a new process with --boot-report: headless on the
// manual clock, where the loading screen's timed waits pass without costing anything, and in a
// window on the real clock when there is a display (scripts/bench-boot provides one). Prints a
// table; adds the summary rows.
#include <CLI/CLI.hpp>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Summary.h"
#include "bench/boot/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using Clock = ChildProcess::Clock;

constexpr double CpuBudgetMs = 30;
constexpr double FirstFrameBudgetMs = 100;
constexpr auto BootLimit = std::chrono::seconds(120);

// One line of --boot-report.
struct Milestone {
  double clock = 0;  // steady clock, s
  double cpuMs = 0;
  double gameSeconds = 0;
};

std::optional<Milestone> ParseMilestone(const std::string& line, const std::string& name) {
  const std::string prefix = "heartline: boot " + name + " ";
  if (!line.starts_with(prefix)) return std::nullopt;
  Milestone milestone;
  std::string word;
  std::istringstream in(line.substr(prefix.size()));
  in >> word >> milestone.clock >> word >> word >> milestone.cpuMs >> word >> word >> milestone.gameSeconds;
  if (!in) throw std::runtime_error("unreadable boot report: " + line);
  return milestone;
}

double Seconds(Clock::time_point time) { return std::chrono::duration<double>(time.time_since_epoch()).count(); }

// One boot as its process lived it, against the moment it was started.
struct Boot {
  double cpuMs = 0;         // the process's CPU time at the main scene
  double waitsMs = 0;       // game time at the main scene: the timed waits on the manual clock
  double mainSceneMs = 0;   // real time from start to the main scene
  double firstFrameMs = 0;  // real time from start to the first frame on screen (window only)
};

// Runs `command` until its report names the main scene, then lets it quit.
Boot RunBoot(const std::vector<std::string>& command, bool window) {
  const Clock::time_point start = Clock::now();
  ChildProcess game(command);
  Boot boot;
  const auto deadline = Clock::now() + BootLimit;
  for (;;) {
    const auto line = game.ReadLine(deadline);
    if (!line) throw std::runtime_error("heartline ended or stalled before the main scene");
    if (const auto first = ParseMilestone(*line, "first-frame")) boot.firstFrameMs = (first->clock - Seconds(start)) * 1e3;
    if (const auto main = ParseMilestone(*line, "main-scene")) {
      boot.cpuMs = main->cpuMs;
      boot.waitsMs = main->gameSeconds * 1e3;
      boot.mainSceneMs = (main->clock - Seconds(start)) * 1e3;
      break;
    }
  }
  // The window quits as it does when closed (SDL turns the signal into a quit); headless quits itself.
  if (window) game.Signal(SIGTERM);
  if (game.Wait(Clock::now() + BootLimit) != 0) throw std::runtime_error("heartline did not end well after the boot");
  return boot;
}

// A player who has been through the tour: the tutorial done, the privacy policy accepted.
void MakeReturningPlayer(const fs::path& dataDir) {
  std::vector<std::string> command = HeartlineCommand(dataDir, {"--automation"});
  for (const auto& option : TourOptions()) command.push_back(option);
  ChildProcess game(command, {}, ChildProcess::Input::Pipe);
  Drive(game, TourLines(""));
  QuitAndWait(game);
}

std::vector<Boot> Boots(const fs::path& player, const fs::path& work, int runs, const std::vector<std::string>& mode) {
  std::vector<Boot> boots;
  for (int run = 0; run < runs; ++run) {
    const fs::path copy = work / ("run-" + std::to_string(run));
    fs::remove_all(copy);
    fs::copy(player, copy, fs::copy_options::recursive);
    std::vector<std::string> options = {"--boot-report"};
    options.insert(options.end(), mode.begin(), mode.end());
    boots.push_back(RunBoot(HeartlineCommand(copy, options), mode.empty()));
  }
  return boots;
}

std::string MsText(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", ms);
  return text;
}

template <class Field>
std::vector<double> Values(const std::vector<Boot>& boots, Field field) {
  std::vector<double> values;
  for (const Boot& boot : boots) values.push_back(boot.*field);
  return values;
}

template <class Field>
double MedianOf(const std::vector<Boot>& boots, Field field) {
  return Median(Values(boots, field));
}

// On a shared machine the best run shows the cost itself, the median what a player meets.
template <class Field>
std::string BestOf(const std::vector<Boot>& boots, Field field) {
  const std::vector<double> values = Values(boots, field);
  return "(best " + MsText(*std::min_element(values.begin(), values.end())) + ")";
}

void PrintRow(const char* what, double ms, const std::string& note = {}) {
  std::printf("  %-38s %9.1f ms  %s\n", what, ms, note.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"How quickly a returning player's boot reaches the hub, headless and in a window"};
  int runs = 5;
  bool noWindow = false;
  app.add_option("--runs", runs, "boots of each kind (the medians are shown)")->check(CLI::PositiveNumber);
  app.add_flag("--no-window", noWindow, "headless boots only");
  CLI11_PARSE(app, argc, argv);

  const fs::path work = fs::temp_directory_path() / ("heartline-boot-bench-" + std::to_string(getpid()));
  fs::create_directories(work);
  const fs::path log = work / "heartline.log";
  int code = 0;
  try {
    RedirectLog(log);
    const fs::path player = work / "player";
    std::printf("heartline_boot_bench: touring the game as a new player for a returning player's data folder\n");
    std::fflush(stdout);
    MakeReturningPlayer(player);

    const std::vector<Boot> headless = Boots(player, work, runs, {"--headless"});
    const double cpuMs = MedianOf(headless, &Boot::cpuMs);
    const double waitsMs = MedianOf(headless, &Boot::waitsMs);
    std::printf("\nA returning player's boot to the main scene, median of %d runs\n", runs);
    std::printf("Headless, manual clock (the timed waits take no real time):\n");
    PrintRow("CPU to the main scene", cpuMs, "every thread, from process start " + BestOf(headless, &Boot::cpuMs));
    PrintRow("mandated waits (game time)", waitsMs);
    PrintRow("real time to the main scene", MedianOf(headless, &Boot::mainSceneMs));
    AddSummaryRow("boot CPU beyond the waits / 30 ms", cpuMs / CpuBudgetMs, SummaryGoal::AtMost, 1.0,
                  MsText(cpuMs));
    const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    if (!noWindow && display) {
      const std::vector<Boot> window = Boots(player, work, runs, {});
      const double firstFrameMs = MedianOf(window, &Boot::firstFrameMs);
      const double mainSceneMs = MedianOf(window, &Boot::mainSceneMs);
      std::printf("Window, real clock:\n");
      PrintRow("first frame on screen", firstFrameMs,
               "the frame's pacing included " + BestOf(window, &Boot::firstFrameMs));
      PrintRow("real time to the main scene", mainSceneMs);
      PrintRow("  beyond the mandated waits", mainSceneMs - waitsMs);
      PrintRow("CPU to the main scene", MedianOf(window, &Boot::cpuMs), "frames drawn during the waits included");
      AddSummaryRow("first frame / 100 ms", firstFrameMs / FirstFrameBudgetMs, SummaryGoal::AtMost, 1.0,
                    MsText(firstFrameMs));
    } else {
      std::printf("Window: not measured (%s)\n", noWindow ? "--no-window" : "no DISPLAY");
    }
  } catch (const std::exception& error) {
    std::printf("heartline_boot_bench: %s\n  last lines of the log:\n%s", error.what(), LogTail(log).c_str());
    code = 1;
  }
  fs::remove_all(work);
  return code;
}
