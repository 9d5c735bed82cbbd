#pragma once
// heartline-sim's run: simulated players one after another, each a PlayerSimulation playing its
// days, against heartline-server started in-process on OUT/heartline.db (or a running one whose
// developer clock it moves), or shared among several such jobs at once, writing OUT/days.csv, then
// the report (OUT/report.md, report.json, currency.svg). Each player keeps its data folder in OUT/players/NNNN; the game's log goes to
// OUT/sim.log and the in-process server's warnings to OUT/server.log.
//
//   const RunResult run = RunSimulation({.players = 20, .days = 30, .out = "out/sim",
//                                           .content = "content"}, printProgress);

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "tools/sim/Figures.h"
#include "tools/sim/Policy.h"
#include "tools/sim/Report.h"
#include "tools/sim/SetupError.h"
#include "tools/sim/player/PlayerSimulation.h"

namespace sim {

struct SimulationOptions {
  int players = 100;
  int days = 30;
  std::uint64_t seed = 1;
  std::filesystem::path out{};      // missing or empty
  std::filesystem::path content{};  // the game's and the server's content
  Policy policy{};
  std::string policyFile{};         // the policy's file, for the report; empty: the default policy
  std::string serverUrl{};          // a running heartline-server (with --dev); empty: one in-process
  SimulatedTime start{};            // day 1 of every player
  // Players played at once, each job a process of its own with its own in-process server (its
  // files in OUT/jobs/N); their events are gathered into OUT/heartline.db at the end. The records
  // are the same whatever the number. Only with the in-process server: a running one has one clock.
  int jobs = 1;
};

struct Progress {
  int playersDone = 0;
  int players = 0;
  long long playerDays = 0;  // played so far
  long long totalPlayerDays = 0;
  std::chrono::duration<double> elapsed{};  // since the run began, on the clock
};
using ProgressSink = std::function<void(const Progress&)>;

// Plays the run and writes its files. Throws SetupError, with nothing written, for an out folder
// that holds something, a server that cannot be used or broken content (the server's check of it or
// the first player's start: what the run wrote is removed again). `progress` hears of every day
// played.
struct RunResult {
  RunFigures figures{};
  RunMeasures measures{};
};
RunResult RunSimulation(const SimulationOptions& options, const ProgressSink& progress = {});

// Player `player`'s seed in a run seeded with `runSeed`: output number `player` (from 0) of
// splitmix64 seeded with `runSeed`.
std::uint64_t PlayerSeed(std::uint64_t runSeed, int player);

}  // namespace sim
