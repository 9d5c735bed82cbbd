#include "tools/sim/Simulation.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/log/Log.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "tools/sim/Calendar.h"
#include "tools/sim/Chart.h"
#include "tools/sim/DaysCsv.h"
#include "tools/sim/RemoteClock.h"
#include "tools/sim/Report.h"

namespace sim {
namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

constexpr const char* ChartFile = "currency.svg";

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A run writes into a folder of its own, so that its players start as new ones and its files are
// all of one run.
void CheckOutFolder(const fs::path& out) {
  std::error_code error;
  if (!fs::exists(out, error)) return;
  if (!fs::is_directory(out, error)) throw SetupError(out.string() + " is not a folder");
  if (!fs::is_empty(out, error)) {
    throw SetupError(out.string() + " is not empty: a run writes into a new or empty folder");
  }
}

// What the run has written, removed again when it cannot go on: the out folder was missing or
// empty when it began.
class WrittenFiles {
 public:
  explicit WrittenFiles(fs::path out) : _out(std::move(out)), _made(!fs::exists(_out)) {
    fs::create_directories(_out / "players");
  }

  void RemoveAll() const {
    std::error_code ignored;
    if (_made) {
      fs::remove_all(_out, ignored);
      return;
    }
    for (const auto& entry : fs::directory_iterator(_out, ignored)) fs::remove_all(entry.path(), ignored);
  }

 private:
  fs::path _out;
  bool _made;
};

// The game's log goes to sim.log while the run lasts: with many players even its warnings and
// errors are more than a terminal should scroll through.
class GameLogInto {
 public:
  explicit GameLogInto(const fs::path& file) { engine::Log::SetConsoleFile(file); }
  ~GameLogInto() { engine::Log::SetConsoleFile({}); }
  GameLogInto(const GameLogInto&) = delete;
  GameLogInto& operator=(const GameLogInto&) = delete;
};

// The server's log, warnings and worse, goes to server.log while the run lasts: it would write a
// line for every request.
class ServerLogInto {
 public:
  explicit ServerLogInto(const fs::path& file)
      : _sinks(server::ServerLog().sinks()), _level(server::ServerLog().level()) {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string());
    sink->set_pattern("[%H:%M:%S.%e] [server] [%l] %v");
    server::ServerLog().sinks() = {sink};
    server::ServerLog().set_level(spdlog::level::warn);
  }
  ~ServerLogInto() {
    server::ServerLog().sinks() = _sinks;
    server::ServerLog().set_level(_level);
  }
  ServerLogInto(const ServerLogInto&) = delete;
  ServerLogInto& operator=(const ServerLogInto&) = delete;

 private:
  std::vector<spdlog::sink_ptr> _sinks;
  spdlog::level::level_enum _level;
};

// The in-process server, living on the simulated time the players follow.
class LocalServer {
 public:
  LocalServer(const fs::path& db, const fs::path& content, std::atomic<SimulatedTime>& time) {
    server::ServerOptions options;
    options.db = "sqlite:" + db.string();
    options.content = content;
    options.clock = [&time] { return time.load(); };
    // The players come one after another from one address within seconds of each other.
    options.signInRates = {};
    options.analyticsRates = {};
    _server = std::make_unique<server::Server>(std::move(options));
    _server->Start();
  }
  ~LocalServer() { _server->Stop(); }
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  std::string Url() const { return _server->BaseUrl(); }

 private:
  std::unique_ptr<server::Server> _server;
};

std::string PlayerFolder(int player) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d", player);
  return name;
}

RunDescription Describe(const SimulationOptions& options) {
  return {.players = options.players,
          .days = options.days,
          .seed = options.seed,
          .start = FormatDay(options.start),
          .policyFile = options.policyFile,
          .policy = options.policy,
          .content = options.content.string(),
          .server = options.serverUrl};
}

void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

void WriteReport(const SimulationOptions& options, const RunFigures& figures, const RunMeasures& measures) {
  const RunDescription run = Describe(options);
  WriteFile(options.out / "report.md", ReportMarkdown(run, figures, measures, ChartFile));
  WriteFile(options.out / "report.json", ReportJson(run, figures, measures).dump(2) + "\n");
  WriteFile(options.out / ChartFile, CurrencyChartSvg(figures.curves));
}

// Plays every player in turn, appending each one's days to `csv` once it has finished.
std::vector<DayRecord> PlayAll(const SimulationOptions& options, const std::string& url,
                               const std::function<void(SimulatedTime)>& followClock, std::ofstream& csv,
                               const ProgressSink& progress, const std::function<void()>& firstPlayerDone) {
  const auto began = steady_clock::now();
  Progress done{.players = options.players, .totalPlayerDays = static_cast<long long>(options.players) * options.days};
  std::vector<DayRecord> records;
  for (int index = 0; index < options.players; ++index) {
    followClock(options.start);
    PlayerSimulation player({.contentDir = options.content,
                             .dataDir = options.out / "players" / PlayerFolder(index),
                             .serverUrl = url,
                             .policy = options.policy,
                             .player = index,
                             .seed = PlayerSeed(options.seed, index),
                             .start = options.start,
                             .followClock = followClock});
    const std::size_t first = records.size();
    for (int day = 1; day <= options.days; ++day) {
      records.push_back(player.PlayDay(day));
      ++done.playerDays;
      done.elapsed = steady_clock::now() - began;
      if (progress && day < options.days) progress(done);
    }
    player.Finish();
    for (std::size_t i = first; i < records.size(); ++i) WriteDaysCsvRow(csv, records[i]);
    csv.flush();
    if (!csv) throw std::runtime_error((options.out / "days.csv").string() + ": cannot be written");
    if (index == 0) firstPlayerDone();
    ++done.playersDone;
    done.elapsed = steady_clock::now() - began;
    if (progress) progress(done);
  }
  return records;
}

}  // namespace

RunResult RunSimulation(const SimulationOptions& options, const ProgressSink& progress) {
  CheckOutFolder(options.out);
  std::unique_ptr<RemoteClock> remote;
  if (!options.serverUrl.empty()) remote = std::make_unique<RemoteClock>(options.serverUrl, options.start);

  const WrittenFiles written(options.out);
  bool keep = false;
  try {
    std::ofstream csv(options.out / "days.csv", std::ios::binary);
    WriteDaysCsvHeader(csv);
    const ServerLogInto serverLog(options.out / "server.log");
    const GameLogInto gameLog(options.out / "sim.log");
    const std::uint64_t errorsBefore = engine::Log::ErrorCount();
    std::atomic<SimulatedTime> time{options.start};
    const double cpuBegan = CpuSeconds();
    const auto began = steady_clock::now();
    std::unique_ptr<LocalServer> local;
    if (!remote) local = std::make_unique<LocalServer>(options.out / "heartline.db", options.content, time);
    const std::function<void(SimulatedTime)> followClock = [&](SimulatedTime now) {
      if (remote) {
        remote->Follow(now);
      } else {
        time = now;
      }
    };
    const std::vector<DayRecord> records = PlayAll(options, remote ? options.serverUrl : local->Url(), followClock,
                                                   csv, progress, [&keep] { keep = true; });
    local.reset();
    const RunMeasures measures{.cpuSeconds = CpuSeconds() - cpuBegan,
                               .wallSeconds = std::chrono::duration<double>(steady_clock::now() - began).count(),
                               .gameErrors = engine::Log::ErrorCount() - errorsBefore};
    const RunFigures figures = Summarise(records, options.players, options.days);
    WriteReport(options, figures, measures);
    return {figures, measures};
  } catch (const engine::DataError& error) {
    if (keep) throw;
    written.RemoveAll();
    throw SetupError(error.what());
  }
}

std::uint64_t PlayerSeed(std::uint64_t runSeed, int player) {
  std::uint64_t z = runSeed + (static_cast<std::uint64_t>(player) + 1) * 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace sim
