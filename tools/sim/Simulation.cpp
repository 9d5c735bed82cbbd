#include "tools/sim/Simulation.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/log/Log.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "server/store/Store.h"
#include "tools/sim/Calendar.h"
#include "tools/sim/Chart.h"
#include "tools/sim/DaysCsv.h"
#include "tools/sim/RemoteClock.h"
#include "tools/sim/Report.h"

namespace sim {

// A job hands each day it played to the run as one line of JSON.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DayRecord, player, day, played, money, crystals, energy, spins, giftsBought,
                                   moneySpent, crystalsSpent, moneyEarned, crystalsEarned, nodesReached,
                                   photosUnlocked, firstCharacterFinished, waitingFor)

namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

constexpr const char* ChartFile = "currency.svg";

double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The CPU time of the jobs this process has waited for.
double JobsCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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
  server::Server& Server() const { return *_server; }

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

// Plays the players of `indices` in turn, telling `dayPlayed` of each day and `playerDone` of each
// player once it has finished.
void PlayPlayers(const SimulationOptions& options, const std::vector<int>& indices, const std::string& url,
                 server::Server* inProcessServer, const std::function<void(SimulatedTime)>& followClock,
                 const std::function<void(const DayRecord&)>& dayPlayed,
                 const std::function<void(int index)>& playerDone) {
  for (const int index : indices) {
    followClock(options.start);
    PlayerSimulation player({.contentDir = options.content,
                             .dataDir = options.out / "players" / PlayerFolder(index),
                             .serverUrl = url,
                             .inProcessServer = inProcessServer,
                             .policy = options.policy,
                             .player = index,
                             .seed = PlayerSeed(options.seed, index),
                             .start = options.start,
                             .followClock = followClock});
    for (int day = 1; day <= options.days; ++day) dayPlayed(player.PlayDay(day));
    player.Finish();
    playerDone(index);
  }
}

// Counts the run's days and players for the progress sink.
class ProgressCount {
 public:
  ProgressCount(const SimulationOptions& options, ProgressSink sink)
      : _sink(std::move(sink)),
        _days(options.days),
        _done{.players = options.players,
              .totalPlayerDays = static_cast<long long>(options.players) * options.days} {}

  // A player's last day is told with the player.
  void DayPlayed(const DayRecord& record) {
    ++_done.playerDays;
    if (record.day < _days) Tell();
  }
  void PlayerDone() {
    ++_done.playersDone;
    Tell();
  }

 private:
  void Tell() {
    _done.elapsed = steady_clock::now() - _began;
    if (_sink) _sink(_done);
  }

  ProgressSink _sink;
  int _days;
  Progress _done;
  const steady_clock::time_point _began = steady_clock::now();
};

std::vector<int> AllPlayers(int players) {
  std::vector<int> indices(static_cast<std::size_t>(players));
  for (int i = 0; i < players; ++i) indices[static_cast<std::size_t>(i)] = i;
  return indices;
}

// One process plays every player against one server, writing each player's days once it has finished.
std::vector<DayRecord> PlayInOneProcess(const SimulationOptions& options, const std::string& url,
                                        server::Server* inProcessServer,
                                        const std::function<void(SimulatedTime)>& followClock, std::ofstream& csv,
                                        const ProgressSink& progress, const std::function<void()>& firstPlayerDone) {
  ProgressCount count(options, progress);
  std::vector<DayRecord> records;
  std::size_t written = 0;
  PlayPlayers(
      options, AllPlayers(options.players), url, inProcessServer, followClock,
      [&](const DayRecord& record) {
        records.push_back(record);
        count.DayPlayed(record);
      },
      [&](int index) {
        for (; written < records.size(); ++written) WriteDaysCsvRow(csv, records[written]);
        csv.flush();
        if (!csv) throw std::runtime_error((options.out / "days.csv").string() + ": cannot be written");
        if (index == 0) firstPlayerDone();
        count.PlayerDone();
      });
  return records;
}

fs::path JobFolder(const SimulationOptions& options, int job) { return options.out / "jobs" / std::to_string(job); }

// Whole lines on a pipe shared by the jobs: one write of at most PIPE_BUF bytes is never mixed
// with another's.
void WriteLine(int pipe, std::string line) {
  line += '\n';
  if (line.size() > PIPE_BUF) throw std::runtime_error("a record too long for the jobs' pipe");
  if (write(pipe, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    throw std::runtime_error("the run stopped listening to its jobs");
  }
}

// Calls `take` with every line read from `pipe` until all its writers have closed it.
void ReadLines(int pipe, const std::function<void(std::string_view)>& take) {
  std::string pending;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t read = ::read(pipe, buffer, sizeof buffer);
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(read));
    std::size_t begin = 0;
    for (std::size_t end; (end = pending.find('\n', begin)) != std::string::npos; begin = end + 1) {
      take(std::string_view(pending).substr(begin, end - begin));
    }
    pending.erase(0, begin);
  }
}

// One job, in a process of its own: every jobs-th player from `job` on, against its own in-process
// server, each day played told on `pipe` as a line of JSON and, last, the errors the game logged.
[[noreturn]] void RunJob(const SimulationOptions& options, int job, int pipe) {
  int status = 0;
  try {
    const fs::path folder = JobFolder(options, job);
    fs::create_directories(folder);
    const ServerLogInto serverLog(folder / "server.log");
    const GameLogInto gameLog(folder / "sim.log");
    const std::uint64_t errorsBefore = engine::Log::ErrorCount();
    std::atomic<SimulatedTime> time{options.start};
    const LocalServer local(folder / "heartline.db", options.content, time);
    std::vector<int> share;
    for (int index = job; index < options.players; index += options.jobs) share.push_back(index);
    PlayPlayers(
        options, share, local.Url(), &local.Server(), [&time](SimulatedTime now) { time = now; },
        [pipe](const DayRecord& record) { WriteLine(pipe, nlohmann::json(record).dump()); }, [](int) {});
    WriteLine(pipe, nlohmann::json{{"gameErrors", engine::Log::ErrorCount() - errorsBefore}}.dump());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "heartline-sim: job %d: %s\n", job, error.what());
    status = 1;
  }
  close(pipe);
  std::fflush(nullptr);
  _exit(status);
}

// The run shared among options.jobs processes; the records in player and day order.
std::vector<DayRecord> PlayInJobs(const SimulationOptions& options, const ProgressSink& progress,
                                  std::uint64_t& gameErrors) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("cannot open a pipe to the jobs");
  std::fflush(nullptr);  // what waits in a buffer is written once, not once a job
  std::vector<pid_t> jobs;
  for (int job = 0; job < options.jobs; ++job) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(ends[0]);
      RunJob(options, job, ends[1]);
    }
    if (pid < 0) break;  // the jobs already started still play: their players are missed below
    jobs.push_back(pid);
  }
  close(ends[1]);
  ProgressCount count(options, progress);
  std::vector<DayRecord> records;
  ReadLines(ends[0], [&](std::string_view line) {
    const nlohmann::json told = nlohmann::json::parse(line);
    if (told.contains("gameErrors")) {
      gameErrors += told["gameErrors"].get<std::uint64_t>();
      return;
    }
    const DayRecord& record = records.emplace_back(told.get<DayRecord>());
    count.DayPlayed(record);
    if (record.day == options.days) count.PlayerDone();
  });
  close(ends[0]);
  int failed = options.jobs - static_cast<int>(jobs.size());
  for (const pid_t job : jobs) {
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  if (failed > 0) {
    throw std::runtime_error(std::to_string(failed) + " of " + std::to_string(options.jobs) +
                             " jobs failed (their logs: " + (options.out / "jobs").string() + ")");
  }
  std::ranges::sort(records, {}, [](const DayRecord& record) { return std::pair(record.player, record.day); });
  return records;
}

// The jobs' events into OUT/heartline.db, job after job, so that one dashboard shows the whole run.
void GatherEvents(const SimulationOptions& options) {
  constexpr std::int64_t Page = 10'000;
  const auto into = server::OpenStore("sqlite:" + (options.out / "heartline.db").string());
  into->Migrate();
  for (int job = 0; job < options.jobs; ++job) {
    const auto from = server::OpenStore("sqlite:" + (JobFolder(options, job) / "heartline.db").string());
    for (std::int64_t after = 0;;) {
      const std::vector<server::StoredAnalyticsEvent> page = from->ReadAnalyticsEvents(after, Page);
      if (page.empty()) break;
      std::vector<server::AnalyticsEvent> events;
      events.reserve(page.size());
      for (const server::StoredAnalyticsEvent& stored : page) events.push_back(stored.event);
      into->AddAnalyticsEvents(events);
      after = page.back().id;
    }
  }
}

}  // namespace

RunResult RunSimulation(const SimulationOptions& options, const ProgressSink& progress) {
  CheckOutFolder(options.out);
  if (options.jobs > 1 && !options.serverUrl.empty()) {
    throw SetupError("jobs need the in-process server: a running server has one clock for every player");
  }
  std::unique_ptr<RemoteClock> remote;
  if (!options.serverUrl.empty()) remote = std::make_unique<RemoteClock>(options.serverUrl, options.start);

  const WrittenFiles written(options.out);
  bool keep = false;
  try {
    std::ofstream csv(options.out / "days.csv", std::ios::binary);
    WriteDaysCsvHeader(csv);
    const double cpuBegan = CpuSeconds();
    const double jobsCpuBegan = JobsCpuSeconds();
    const auto began = steady_clock::now();
    std::uint64_t gameErrors = 0;
    std::vector<DayRecord> records;
    if (options.jobs > 1) {
      keep = true;  // the jobs check the content themselves
      records = PlayInJobs(options, progress, gameErrors);
      for (const DayRecord& record : records) WriteDaysCsvRow(csv, record);
      csv.flush();
      if (!csv) throw std::runtime_error((options.out / "days.csv").string() + ": cannot be written");
      GatherEvents(options);
    } else {
      const ServerLogInto serverLog(options.out / "server.log");
      const GameLogInto gameLog(options.out / "sim.log");
      const std::uint64_t errorsBefore = engine::Log::ErrorCount();
      std::atomic<SimulatedTime> time{options.start};
      std::unique_ptr<LocalServer> local;
      if (!remote) local = std::make_unique<LocalServer>(options.out / "heartline.db", options.content, time);
      const std::function<void(SimulatedTime)> followClock = [&](SimulatedTime now) {
        if (remote) {
          remote->Follow(now);
        } else {
          time = now;
        }
      };
      records = PlayInOneProcess(options, remote ? options.serverUrl : local->Url(), local ? &local->Server() : nullptr,
                                 followClock, csv, progress, [&keep] { keep = true; });
      gameErrors = engine::Log::ErrorCount() - errorsBefore;
    }
    const RunMeasures measures{.cpuSeconds = CpuSeconds() - cpuBegan + JobsCpuSeconds() - jobsCpuBegan,
                               .wallSeconds = std::chrono::duration<double>(steady_clock::now() - began).count(),
                               .gameErrors = gameErrors};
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
