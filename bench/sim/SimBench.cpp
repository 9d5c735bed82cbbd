// heartline_sim_bench: simulated players on the shipped content against an in-process server,
// one after another, as the simulator plays them. The figure is player-days per CPU second of the
// whole process (the server's threads included), boots and quits amortised over the days.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/Summary.h"
#include "engine/data/Format.h"
#include "engine/log/Log.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "tools/sim/player/PlayerSimulation.h"

namespace {

// 2026-03-02 08:00 UTC: day 1.
const sim::SimulatedTime Start{std::chrono::seconds(1772438400)};
constexpr double Target = 100;  // player-days per CPU second

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Simulated player-days per CPU second");
  int players = 10;
  int days = 30;
  app.add_option("--players", players, "players, one after another")->check(CLI::PositiveNumber);
  app.add_option("--days", days, "days each")->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);

  server::ServerLog().set_level(spdlog::level::warn);  // a line per request would be most of the run
  // The players' data folders and the server's database in memory when the system offers it, where
  // a flush to disk costs nothing: the figure is the game's and the server's work, not the disk's.
  const std::filesystem::path scratch =
      std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string pattern = (scratch / "heartline-sim-bench.XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  const std::filesystem::path dir = pattern;
  std::atomic<sim::SimulatedTime::rep> now{Start.time_since_epoch().count()};
  server::ServerOptions options;
  options.db = "sqlite:" + (dir / "server.db").string();
  options.content = HEARTLINE_CONTENT_DIR;
  // Simulated players live minutes of game time in milliseconds: limits per real minute do not fit them.
  options.signInRates = options.analyticsRates = {};  // no limit
  options.clock = [&] { return sim::SimulatedTime(sim::SimulatedTime::duration(now.load())); };
  server::Server server(options);
  server.Start();

  const double cpuStart = CpuSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  const std::uint64_t errorsBefore = engine::Log::ErrorCount();
  int finished = 0;
  int latestFinish = 0;  // the day the slowest of those who finished the first character did
  for (int player = 0; player < players; ++player) {
    sim::PlayerSimulation simulated({.contentDir = HEARTLINE_CONTENT_DIR,
                                     .dataDir = dir / engine::Format("player-{0}", player),
                                     .serverUrl = server.BaseUrl(),
                                     .inProcessServer = &server,
                                     .player = player,
                                     .seed = static_cast<std::uint64_t>(player),
                                     .start = Start,
                                     .followClock = [&](sim::SimulatedTime time) { now = time.time_since_epoch().count(); }});
    int finishedOn = 0;
    for (int day = 1; day <= days; ++day) {
      if (simulated.PlayDay(day).firstCharacterFinished && finishedOn == 0) finishedOn = day;
    }
    if (finishedOn > 0) {
      ++finished;
      latestFinish = std::max(latestFinish, finishedOn);
    }
    simulated.Finish();
  }
  const double cpu = CpuSeconds() - cpuStart;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  server.Stop();
  std::filesystem::remove_all(dir);

  const double rate = players * days / cpu;
  std::printf("%d players x %d days: %.2f CPU s, %.2f s wall: %.1f player-days per CPU second (target %.0f)\n",
              players, days, cpu, wall, rate, Target);
  std::printf("first character finished by %d of %d players, by day %d at the latest; %llu game errors logged\n",
              finished, players, latestFinish, static_cast<unsigned long long>(engine::Log::ErrorCount() - errorsBefore));
  AddSummaryRow("simulated player-days per CPU second / 100", rate / Target, SummaryGoal::AtLeast, 1.0,
                fmt::format("{} players x {} days, {:.1f} CPU s", players, days, cpu));
  return 0;
}
