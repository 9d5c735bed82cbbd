// heartline_memory_bench: the resident memory of the game across every screen. A new player tours
// the game (scripts/tour.jsonl, its screenshots included) under `heartline --automation`; then, as
// that returning player in a new process, the memory at the hub, after one round of visits to every
// screen (bench/memory/visits.jsonl, a screenshot of each) and after the rounds that follow: a screen
// that keeps something per visit shows as growth. Prints a table; adds the summary rows.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Summary.h"
#include "bench/boot/GameProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr double GrowthLimit = 1.05;

// The resident memory of process `pid` (VmRSS), in MiB.
double ResidentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024.0;
  }
  throw std::runtime_error("no resident memory figure for heartline");
}

// One round of visits with "{shots}" naming `shots`; without the screenshots when `shots` is empty.
std::vector<std::string> Visits(const fs::path& shots) {
  std::ifstream in(HEARTLINE_VISITS_FILE);
  if (!in) throw std::runtime_error("cannot read the visits " + std::string(HEARTLINE_VISITS_FILE));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (shots.empty() && line.find(R"("cmd":"screenshot")") != std::string::npos) continue;
    for (auto at = line.find("{shots}"); at != std::string::npos; at = line.find("{shots}")) {
      line.replace(at, 7, shots.string());
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> TourCommand(const fs::path& dataDir) {
  std::vector<std::string> command = HeartlineCommand(dataDir, {"--automation"});
  for (const auto& option : TourOptions()) command.push_back(option);
  return command;
}

void PrintRow(const std::string& what, double mib) { std::printf("  %-44s %8.1f MiB\n", what.c_str(), mib); }

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The game's resident memory across every screen, and across repeated visits"};
  int rounds = 50;
  app.add_option("--rounds", rounds, "rounds of visits to every screen")->check(CLI::Range(2, 1000));
  CLI11_PARSE(app, argc, argv);

  const fs::path work = fs::temp_directory_path() / ("heartline-memory-bench-" + std::to_string(getpid()));
  const fs::path shots = work / "shots";
  fs::create_directories(shots);
  const fs::path log = work / "heartline.log";
  int code = 0;
  try {
    RedirectLog(log);
    const fs::path player = work / "player";
    std::printf("heartline_memory_bench: a new player's tour, then %d rounds of visits as a returning player\n",
                rounds);
    std::fflush(stdout);
    double afterTour = 0;
    {
      ChildProcess game(TourCommand(player), {}, ChildProcess::Input::Pipe);
      Drive(game, TourLines(shots));
      afterTour = ResidentMiB(game.Pid());
      QuitAndWait(game);
    }

    ChildProcess game(TourCommand(player), {}, ChildProcess::Input::Pipe);
    // The tour's player comes back to the chain offer the tour left open.
    Drive(game, {R"({"cmd":"wait","visible":"Offers//backButton","timeout":120})", R"({"cmd":"tap","path":"Offers//backButton"})",
                 R"({"cmd":"wait","visible":"Main/settingsButton","timeout":10})", R"({"cmd":"advance","seconds":1})"});
    const double atHub = ResidentMiB(game.Pid());
    // Screenshots cost a quarter of a second each: they come in the first round and every tenth,
    // and the figures compared are taken after such rounds.
    const std::vector<std::string> withShots = Visits(shots);
    const std::vector<std::string> withoutShots = Visits({});
    const auto measured = [rounds](int round) { return round == 1 || round % 10 == 0 || round == rounds; };
    std::vector<double> afterRound(rounds + 1);
    for (int round = 1; round <= rounds; ++round) {
      Drive(game, measured(round) ? withShots : withoutShots);
      afterRound[round] = ResidentMiB(game.Pid());
    }
    QuitAndWait(game);

    const double first = afterRound[1];
    const double last = afterRound[rounds];
    std::printf("\nResident memory of heartline --automation\n");
    PrintRow("a new player's tour, every screen (screenshots)", afterTour);
    PrintRow("a returning player at the hub", atHub);
    PrintRow("after the first visit of every screen", first);
    for (int round = 10; round < rounds; round += 10) PrintRow("after " + std::to_string(round) + " visits", afterRound[round]);
    PrintRow("after " + std::to_string(rounds) + " visits", last);
    std::printf("  growth over the visits: %+.1f%%\n", (last / first - 1) * 100);

    char detail[96];
    std::snprintf(detail, sizeof detail, "%.1f MiB after every screen, %.1f after %d visits", first, last, rounds);
    AddSummaryRow("RSS after " + std::to_string(rounds) + " visits / after the first", last / first,
                  SummaryGoal::AtMost, GrowthLimit, detail);
  } catch (const std::exception& error) {
    std::printf("heartline_memory_bench: %s\n  last lines of the log:\n%s", error.what(), LogTail(log).c_str());
    code = 1;
  }
  fs::remove_all(work);
  return code;
}
