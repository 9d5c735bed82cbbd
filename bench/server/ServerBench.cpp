// Save throughput of heartline-server with many players at once. Each player signs in through
// the platform endpoints for its own game token, then posts its save to /v1/save over a kept-alive
// connection, one after another, for a bounded count or time. Beside it: the store's own save
// rate with the same records from as many threads, without HTTP (through the store's API, so
// what it does inside, such as committing waiting saves together, counts on both rows). SQLite
// always; PostgreSQL too when given; at 50 and at 200 players unless told. Loopback only; it ends
// by itself. At 50 players it adds the HTTP rate against the store's, and the p99, to the summary.

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench/Summary.h"
#include "bench/server/LoadSupport.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "server/store/Store.h"

namespace {

using Clock = std::chrono::steady_clock;

// The player count whose figures go to the summary, and what they must meet.
constexpr int SummaryPlayers = 50;
constexpr double RateTarget = 0.70;
constexpr double P99TargetMs = 10;

struct LoadOptions {
  int players = SummaryPlayers;
  int saves = 200;       // per player
  double seconds = 10;   // for the whole run, if the saves take longer
  int saveKib = 10;
};

// A player gets ready untimed (signs in) and hands back its save, which is then timed.
using SaveCall = std::function<void()>;
using PreparePlayer = std::function<SaveCall(int player)>;

struct Measurement {
  std::vector<double> latenciesMs;  // of every acknowledged save
  double seconds = 0;
  std::vector<std::string> failures;
};

class FailureList {
 public:
  void Add(const std::string& failure) {
    std::lock_guard lock(_mutex);
    _failures.push_back(failure);
  }
  std::vector<std::string> Take() { return std::move(_failures); }

 private:
  std::mutex _mutex;
  std::vector<std::string> _failures;
};

// All players start saving together once all are ready; a failing player stops.
Measurement RunPlayers(const LoadOptions& options, const PreparePlayer& prepare) {
  std::vector<std::vector<double>> latencies(options.players);
  FailureList failures;
  std::latch prepared(options.players), go(1);
  Clock::time_point deadline;
  std::vector<std::jthread> players;
  for (int p = 0; p < options.players; ++p) {
    players.emplace_back([&, p] {
      SaveCall save;
      try {
        save = prepare(p);
      } catch (const std::exception& e) {
        failures.Add(e.what());
      }
      prepared.count_down();
      go.wait();
      for (int i = 0; save && i < options.saves && Clock::now() < deadline; ++i) {
        const Clock::time_point before = Clock::now();
        try {
          save();
        } catch (const std::exception& e) {
          failures.Add(e.what());
          break;
        }
        latencies[p].push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      }
    });
  }
  prepared.wait();
  const Clock::time_point start = Clock::now();
  deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
  go.count_down();
  players.clear();  // joins

  Measurement measurement;
  measurement.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (const auto& own : latencies) measurement.latenciesMs.insert(measurement.latenciesMs.end(), own.begin(), own.end());
  measurement.failures = failures.Take();
  return measurement;
}

constexpr std::string_view CounterPlaceholder = "00000000";

// A save record's JSON text of about `bytes`: many short keyed values, as the game's record has,
// and an upload counter.
std::string SaveRecord(int player, std::size_t bytes) {
  nlohmann::json record = {{"upload_number_", CounterPlaceholder}};
  for (std::size_t key = 0, size = 32; size < bytes; ++key) {
    std::string name = fmt::format("npc_{}_progress_", key);
    std::string value = fmt::format("player {} value {} of the record", player, key);
    size += name.size() + value.size() + 6;  // quotes, colon and comma
    record[std::move(name)] = std::move(value);
  }
  return record.dump();
}

// Text whose counter goes up before each upload: the game's record changes between uploads, and
// an unchanged one would cost SQLite no write at all.
class NumberedText {
 public:
  explicit NumberedText(std::string text) : _text(std::move(text)), _at(_text.rfind(CounterPlaceholder)) {}

  const std::string& Next() {
    for (std::size_t i = _at + CounterPlaceholder.size(); i-- > _at;) {
      if (_text[i] != '9') {
        ++_text[i];
        break;
      }
      _text[i] = '0';
    }
    return _text;
  }

 private:
  std::string _text;
  std::size_t _at;
};

std::int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

nlohmann::json PostJson(httplib::Client& client, const std::string& path, const httplib::Headers& headers,
                        const std::string& body) {
  const httplib::Result result = client.Post(path, headers, body, "application/json");
  if (!result) throw std::runtime_error(path + ": " + httplib::to_string(result.error()));
  if (result->status != 200) throw std::runtime_error(fmt::format("{}: {} {}", path, result->status, result->body));
  return nlohmann::json::parse(result->body);
}

httplib::Headers Bearer(const std::string& credential) { return {{"Authorization", "Bearer " + credential}}; }

// The game's own sign-in: platform session, then the handshake the platform relays for a token.
std::string SignIn(httplib::Client& client, int player) {
  const std::string device = fmt::format("bench-device-{}", player);
  const nlohmann::json signIn = PostJson(client, "/platform/v1/signin", {},
                                         nlohmann::json{{"device_id", device}, {"device_secret", device + "-secret"}}.dump());
  const nlohmann::json handshake =
      PostJson(client, "/platform/v1/handshake", Bearer(signIn.at("session").get<std::string>()), "{}");
  if (handshake.at("game_rc") != 200) throw std::runtime_error("handshake: " + handshake.dump());
  return nlohmann::json::parse(handshake.at("message").get<std::string>()).at("token").get<std::string>();
}

Measurement MeasureStore(const std::string& db, const LoadOptions& options) {
  const std::unique_ptr<server::Store> store = server::OpenStore(db);
  store->Migrate();
  return RunPlayers(options, [&](int player) -> SaveCall {
    return [&store, user = fmt::format("bench-store-{}", player),
            state = NumberedText(SaveRecord(player, options.saveKib * std::size_t{1024}))]() mutable {
      store->StoreSave(user, state.Next(), UnixNow());
    };
  });
}

Measurement MeasureServer(const std::string& db, const LoadOptions& options) {
  server::ServerOptions serverOptions;
  serverOptions.db = db;
  serverOptions.content = HEARTLINE_CONTENT_DIR;
  serverOptions.signInRates = {};  // every player signs in from loopback: no limit per address
  server::Server server(std::move(serverOptions));
  const int port = server.Start();
  return RunPlayers(options, [&](int player) -> SaveCall {
    auto client = std::make_shared<httplib::Client>("127.0.0.1", port);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);  // as curl, the game's client, does by default
    client->set_read_timeout(std::chrono::seconds(60));
    const httplib::Headers token = Bearer(SignIn(*client, player));
    NumberedText body(nlohmann::json{{"state", SaveRecord(player, options.saveKib * std::size_t{1024})}}.dump());
    return [client, token, body]() mutable { PostJson(*client, "/v1/save", token, body.Next()); };
  });
}

double Rate(const Measurement& m) { return static_cast<double>(m.latenciesMs.size()) / m.seconds; }

bool PrintRow(int players, const std::string& store, const std::string& path, const Measurement& m) {
  fmt::print("{:>7}  {:<12}{:<20}{:>7}{:>8}{:>10.2f}{:>11.1f}{:>9.2f}{:>9.2f}\n", players, store, path,
             m.latenciesMs.size(), m.failures.size(), m.seconds, Rate(m), Percentile(m.latenciesMs, 0.50),
             Percentile(m.latenciesMs, 0.99));
  for (const std::string& failure : m.failures) fmt::print(stderr, "  {} {}: {}\n", store, path, failure);
  return m.failures.empty();
}

void AddSummaryRows(const std::string& store, const Measurement& atStore, const Measurement& overHttp) {
  const double ratio = Rate(overHttp) / Rate(atStore);
  AddSummaryRow(fmt::format("{} save over HTTP / store, {} players", store, SummaryPlayers), ratio,
                SummaryGoal::AtLeast, RateTarget,
                fmt::format("{:.0f} of {:.0f} saves/s", Rate(overHttp), Rate(atStore)));
  const double p99 = Percentile(overHttp.latenciesMs, 0.99);
  AddSummaryRow(fmt::format("{} save p99 over HTTP / {:.0f} ms, {} players", store, P99TargetMs, SummaryPlayers),
                p99 / P99TargetMs, SummaryGoal::AtMost, 1, fmt::format("{:.2f} ms", p99));
}

// Both rows of one store at one player count; false when a save failed.
bool MeasureBoth(const std::string& name, const std::string& db, const LoadOptions& options) {
  const Measurement atStore = MeasureStore(db, options);
  const bool storeOk = PrintRow(options.players, name, "Store::StoreSave", atStore);
  const Measurement overHttp = MeasureServer(db, options);
  const bool httpOk = PrintRow(options.players, name, "POST /v1/save", overHttp);
  if (options.players == SummaryPlayers && storeOk && httpOk) AddSummaryRows(name, atStore, overHttp);
  std::fflush(stdout);
  return storeOk && httpOk;
}

// The bench keeps to a schema of its own, should the address be a database in use.
std::string BenchSchema(std::string uri) {
  if (uri.find("schema=") != std::string::npos) return uri;
  return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "schema=heartline_bench";
}

}  // namespace

int main(int argc, char** argv) {
  LoadOptions options;
  std::vector<int> playerCounts = {SummaryPlayers, 200};
  const char* fromEnvironment = std::getenv("HEARTLINE_TEST_POSTGRES");
  std::string postgres = fromEnvironment ? fromEnvironment : "";
  CLI::App app{"Save throughput of heartline-server, over HTTP and at the store, on SQLite and PostgreSQL"};
  app.add_option("--postgres", postgres, "PostgreSQL URI (default: $HEARTLINE_TEST_POSTGRES; none: SQLite only)");
  app.add_option("--players", playerCounts, "players saving at once; several counts are measured in turn")
      ->check(CLI::Range(1, 1000))
      ->capture_default_str();
  app.add_option("--saves", options.saves, "saves per player")->check(CLI::Range(1, 100000));
  app.add_option("--seconds", options.seconds, "time limit of each run")->check(CLI::PositiveNumber);
  app.add_option("--save-kib", options.saveKib, "size of a save record")->check(CLI::Range(1, 512));
  CLI11_PARSE(app, argc, argv);

  // One log line per request would bury the table.
  server::ServerLog().set_level(spdlog::level::warn);
  const TempFolder folder;
  std::vector<std::pair<std::string, std::string>> stores = {{"SQLite", "sqlite:" + (folder.Path() / "bench.db").string()}};
  if (!postgres.empty()) stores.emplace_back("PostgreSQL", BenchSchema(postgres));

  fmt::print("players saving at once, {} saves each or {} s, records of {} KiB, loopback\n", options.saves,
             options.seconds, options.saveKib);
  fmt::print("{:>7}  {:<12}{:<20}{:>7}{:>8}{:>10}{:>11}{:>9}{:>9}\n", "players", "store", "path", "saves", "failed",
             "seconds", "saves/s", "p50 ms", "p99 ms");
  bool ok = true;
  for (const int players : playerCounts) {
    options.players = players;
    for (const auto& [name, db] : stores) {
      try {
        ok = MeasureBoth(name, db, options) && ok;
      } catch (const std::exception& e) {
        fmt::print(stderr, "{}: {}\n", name, e.what());
        ok = false;
      }
    }
  }
  if (postgres.empty()) fmt::print("PostgreSQL not measured: give --postgres or run under scripts/with-postgres\n");
  return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
