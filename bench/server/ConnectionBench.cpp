// How heartline-server holds up against clients that try to take more than their share. For each
// scenario it starts a fresh server process on a temporary SQLite file, sets the hostile clients
// on it and times a normal player's requests meanwhile, then prints their latency (p50, p99, max),
// the requests that failed, and the server's peak memory (its VmHWM):
//   - slow clients, each sending one header line every 2 s and never ending its head;
//   - requests of 20,000 headers each, sent at once;
//   - many kept-alive clients requesting back to back: there every client is timed.
// --server-exe measures another build of the server. Loopback only; it ends by itself.

#include <fcntl.h>
#include <fmt/core.h>
#include <httplib.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/server/LoadSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RawConnection.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct LoadOptions {
  std::string serverExe = HEARTLINE_SERVER_EXE;
  int slowClients = 200;
  double lineSeconds = 2;
  int floods = 8;
  int floodHeaders = 20'000;
  int keptAlive = 200;
  double seconds = 10;  // of each scenario
};

// What a client waits for an answer at most before counting the request failed.
constexpr auto ClientPatience = 30s;

// A server process of its own per scenario, so that its peak memory is that scenario's.
class ServerProcess {
 public:
  ServerProcess(const std::string& exe, const std::filesystem::path& db)
      : _process(Quietly([&] {
          return std::make_unique<ChildProcess>(
              std::vector<std::string>{exe, "--port", "0", "--db", "sqlite:" + db.string()});
        })) {
    const std::string line = _process->ReadLine(Clock::now() + 60s).value_or("");
    std::smatch match;
    if (!std::regex_match(line, match, std::regex("listening on http://127\\.0\\.0\\.1:([0-9]+)"))) {
      throw std::runtime_error("the server did not start: " + line);
    }
    _port = std::stoi(match[1].str());
  }

  int Port() const { return _port; }

  double PeakMib() const {
    std::ifstream status("/proc/" + std::to_string(_process->Pid()) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024;
    }
    return NAN;
  }

 private:
  // The server logs every request on stderr, which would bury the table: its stderr goes nowhere.
  static std::unique_ptr<ChildProcess> Quietly(const std::function<std::unique_ptr<ChildProcess>()>& start) {
    const int saved = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, STDERR_FILENO);
    ::close(nowhere);
    auto process = start();
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    return process;
  }

  std::unique_ptr<ChildProcess> _process;
  int _port = 0;
};

struct Latencies {
  std::vector<double> ms;
  int failed = 0;

  void Add(const Latencies& other) {
    ms.insert(ms.end(), other.ms.begin(), other.ms.end());
    failed += other.failed;
  }
};

// A player's client: one kept-alive connection, GET /v1/time, `pause` between requests.
Latencies Requests(int port, Clock::time_point until, std::chrono::milliseconds pause) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_connection_timeout(ClientPatience);
  client.set_read_timeout(ClientPatience);
  Latencies latencies;
  while (Clock::now() < until) {
    const auto before = Clock::now();
    const auto answer = client.Get("/v1/time");
    if (answer && answer->status == 200) {
      latencies.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
    } else {
      ++latencies.failed;
    }
    std::this_thread::sleep_for(pause);
  }
  return latencies;
}

// What a scenario prints beside the latencies.
struct Outcome {
  Latencies latencies;
  double peakMib = 0;
  std::string note;
};

// The normal player, timed while `attack` runs on its own thread until the scenario's end.
Outcome AgainstNormalPlayer(const ServerProcess& server, double seconds,
                            const std::function<std::string(Clock::time_point until)>& attack) {
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::string note;
  std::thread attacker([&] { note = attack(until); });
  std::this_thread::sleep_for(500ms);  // the attack under way
  Outcome outcome{Requests(server.Port(), until, 100ms), 0, ""};
  attacker.join();
  outcome.peakMib = server.PeakMib();
  outcome.note = note;
  return outcome;
}

Outcome SlowClients(const ServerProcess& server, const LoadOptions& options) {
  return AgainstNormalPlayer(server, options.seconds, [&](Clock::time_point until) {
    const std::string start = "GET /v1/time HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < options.slowClients; ++i) {
      clients.push_back(std::make_unique<RawConnection>(server.Port(), ClientPatience));
      clients.back()->Send(start);
    }
    int cut = 0;
    for (int line = 0; Clock::now() < until; ++line) {
      std::this_thread::sleep_for(std::chrono::duration<double>(options.lineSeconds));
      for (auto& client : clients) {
        if (client->Send(fmt::format("X-Slow-{}: 1\r\n", line))) continue;
        ++cut;  // cut by the server: it comes back
        client = std::make_unique<RawConnection>(server.Port(), ClientPatience);
        client->Send(start);
      }
    }
    return fmt::format("{} slow connections cut", cut);
  });
}

Outcome HeaderFlood(const ServerProcess& server, const LoadOptions& options) {
  return AgainstNormalPlayer(server, options.seconds, [&](Clock::time_point) {
    std::string request = "GET /v1/time HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < options.floodHeaders; ++i) request += fmt::format("X-Flood-{}: value\r\n", i);
    request += "\r\n";
    std::mutex mutex;
    std::map<int, int> statuses;
    {
      std::vector<std::jthread> floods;
      for (int i = 0; i < options.floods; ++i) {
        floods.emplace_back([&] {
          RawConnection socket(server.Port(), ClientPatience);
          socket.Send(request);
          const int status = Status(socket.Answer());
          std::lock_guard lock(mutex);
          ++statuses[status];
        });
      }
    }
    std::string note = "answers:";
    for (const auto& [status, count] : statuses)
      note += fmt::format(" {} x{}", status == 0 ? "none" : std::to_string(status), count);
    return note;
  });
}

Outcome KeptAlive(const ServerProcess& server, const LoadOptions& options) {
  const auto until =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
  std::vector<Latencies> each(static_cast<std::size_t>(options.keptAlive));
  {
    std::vector<std::jthread> clients;
    for (auto& latencies : each) clients.emplace_back([&] { latencies = Requests(server.Port(), until, 0ms); });
  }
  Outcome outcome;
  for (const Latencies& latencies : each) outcome.latencies.Add(latencies);
  outcome.peakMib = server.PeakMib();
  outcome.note = "every client timed";
  return outcome;
}

void PrintRow(const std::string& scenario, const Outcome& o) {
  const auto& ms = o.latencies.ms;
  fmt::print("{:<34}{:>9}{:>8}{:>9.1f}{:>9.1f}{:>9.1f}{:>10.1f}  {}\n", scenario, ms.size(), o.latencies.failed,
             Percentile(ms, 0.50), Percentile(ms, 0.99), ms.empty() ? NAN : *std::max_element(ms.begin(), ms.end()),
             o.peakMib, o.note);
}

}  // namespace

int main(int argc, char** argv) {
  LoadOptions options;
  CLI::App app{"heartline-server against slow clients, header floods and many kept-alive clients"};
  app.add_option("--server-exe", options.serverExe, "the heartline-server to measure")->capture_default_str();
  app.add_option("--slow-clients", options.slowClients)->check(CLI::Range(1, 5000))->capture_default_str();
  app.add_option("--line-seconds", options.lineSeconds, "between a slow client's header lines")->capture_default_str();
  app.add_option("--floods", options.floods, "requests of many headers sent at once")->capture_default_str();
  app.add_option("--flood-headers", options.floodHeaders)->check(CLI::Range(1, 1'000'000))->capture_default_str();
  app.add_option("--kept-alive", options.keptAlive)->check(CLI::Range(1, 5000))->capture_default_str();
  app.add_option("--seconds", options.seconds, "length of each scenario")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  const TempFolder folder("heartline-connection-bench");
  struct Scenario {
    std::string name;
    std::function<Outcome(const ServerProcess&, const LoadOptions&)> run;
  };
  const Scenario scenarios[] = {
      {fmt::format("{} slow clients, a line / {} s", options.slowClients, options.lineSeconds), SlowClients},
      {fmt::format("{} requests of {} headers", options.floods, options.floodHeaders), HeaderFlood},
      {fmt::format("{} kept-alive clients", options.keptAlive), KeptAlive},
  };
  fmt::print("{}, {} s per scenario; GET /v1/time over loopback, a failure is an error or no answer in {} s\n",
             options.serverExe, options.seconds, ClientPatience.count());
  fmt::print("{:<34}{:>9}{:>8}{:>9}{:>9}{:>9}{:>10}\n", "scenario", "answered", "failed", "p50 ms", "p99 ms", "max ms",
             "peak MiB");
  int db = 0;
  for (const Scenario& scenario : scenarios) {
    try {
      const ServerProcess server(options.serverExe, folder.Path() / fmt::format("bench-{}.db", ++db));
      PrintRow(scenario.name, scenario.run(server, options));
    } catch (const std::exception& e) {
      fmt::print(stderr, "{}: {}\n", scenario.name, e.what());
      return EXIT_FAILURE;
    }
    std::fflush(stdout);
  }
  return EXIT_SUCCESS;
}
