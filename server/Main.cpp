// heartline-server: the game's own server, on the command line. Secrets come from the
// environment, never from the arguments.
#include <CLI/CLI.hpp>
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "server/Server.h"
#include "server/store/Store.h"

namespace {

// The most events asked for in one read, so that printing a large store does not load it whole.
constexpr std::int64_t PrintPage = 1000;

std::string Environment(const char* name) {
  // getenv gives null for an unset variable, and a std::string must not be built from null. Unset
  // and empty variables therefore look the same to the caller.
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Every stored analytics event in the order stored, one JSON line each; the event's own text as
// it was stored.
void PrintAnalyticsEvents(const std::string& db) {
  const auto store = server::OpenStore(db);
  store->Migrate();
  std::int64_t after = 0;
  // Pages follow the event id, not an offset. With 2,500 events the reads give 1000, 1000 and 500,
  // and a fourth, empty one ends the loop.
  for (auto page = store->ReadAnalyticsEvents(after, PrintPage); !page.empty();
       page = store->ReadAnalyticsEvents(after, PrintPage)) {
    for (const server::StoredAnalyticsEvent& stored : page) {
      // The user id goes through the JSON library to be quoted and escaped, while the event is
      // already JSON text and is inserted as it is. The string behind c_str() lives until the end
      // of the full statement, so it outlasts the call.
      std::printf("{\"id\":%lld,\"user_id\":%s,\"received_at\":%lld,\"event\":%s}\n",
                  static_cast<long long>(stored.id), nlohmann::json(stored.event.userId).dump().c_str(),
                  static_cast<long long>(stored.event.receivedAt), stored.event.eventJson.c_str());
    }
    // The next read starts after this id; without the step forward the same page would be printed
    // forever.
    after = page.back().id;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"heartline-server, the game's own server"};
  server::ServerOptions options;
  // Defaults are set before the options are registered, because capture_default_str takes the
  // value held at that moment for the help text.
  options.port = 8080;
  options.content = HEARTLINE_DEFAULT_CONTENT_DIR;
  app.add_option("--port", options.port, "TCP port; 0 picks a free one")->check(CLI::Range(0, 65535))->capture_default_str();
  app.add_option("--bind", options.bind, "address to listen on")->capture_default_str();
  app.add_option("--db", options.db, "sqlite:PATH or a PostgreSQL connection URI")->capture_default_str();
  app.add_option("--content", options.content, "the authored content folder (catalogue, slot table, analytics key)")
      ->check(CLI::ExistingDirectory)
      ->capture_default_str();
  app.add_flag("--dev", options.dev,
               "turns on POST /admin/v1/clock and /admin/v1/analytics/refuse, for loopback callers only");
  app.add_option("--signin-limit-per-address", options.signInRates.perAddress,
                 "sign-ins a minute from one client address; 0: no limit")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--signin-limit-per-device", options.signInRates.perSender, "sign-ins a minute of one device; 0: no limit")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--analytics-limit-per-address", options.analyticsRates.perAddress,
                 "analytics batches a minute from one client address; 0: no limit")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--analytics-limit-per-player", options.analyticsRates.perSender,
                 "analytics batches a minute for one player; 0: no limit")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  app.add_option("--analytics-max-events", options.maxEventsPerBatch, "events one analytics batch may hold")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  // The upper end is 36,600 days, a hundred leap years; 0 is refused here, so it cannot be used to
  // mean "keep nothing".
  app.add_option("--analytics-retention-days", options.analyticsRetentionDays,
                 "days analytics events are kept before they are deleted")
      ->check(CLI::Range(1, 100 * 366))
      ->capture_default_str();
  // Each use of the option takes one value, so two proxies need the option twice. Otherwise it
  // could also take the arguments that follow it.
  app.add_option("--trusted-proxy", options.trustedProxies,
                 "address of a proxy whose X-Real-IP header names the client; repeatable")
      ->allow_extra_args(false);
  app.add_option("--admin-from", options.adminClients,
                 "an address, besides this machine's, that may open the dashboard (with HEARTLINE_ADMIN_KEY); repeatable")
      ->allow_extra_args(false);
  app.add_option("--chart-js", options.chartScript, "the chart library the dashboard's page loads")
      ->capture_default_str();
  bool printAnalytics = false;
  app.add_flag("--print-analytics", printAnalytics,
               "print the stored analytics events, one JSON line each in the order stored, and exit");
  // On a parse error, and also for --help, this macro returns from main with the exit code, so
  // nothing below runs.
  CLI11_PARSE(app, argc, argv);
  // Printing needs only the database option. It ends before the secrets are read, the signals are
  // blocked or a server is built.
  if (printAnalytics) {
    try {
      PrintAnalyticsEvents(options.db);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "heartline-server: %s\n", error.what());
      return 1;
    }
    return 0;
  }
  options.platformSecret = Environment("HEARTLINE_PLATFORM_SECRET");
  options.analyticsKey = Environment("HEARTLINE_ANALYTICS_KEY");
  options.adminKey = Environment("HEARTLINE_ADMIN_KEY");

  // This thread takes the stop signals synchronously; the server's threads inherit the mask and
  // never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // This has to come before the server is built: a thread started earlier would keep the signals
  // unblocked, and one delivered there would end the process without Stop.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    // The options, secrets included, are moved into the server, so they must not be read after
    // this.
    server::Server server(std::move(options));
    server.Start();
    std::printf("listening on %s\n", server.BaseUrl().c_str());
    // Output to a pipe or file is buffered in blocks, so without the flush a program waiting for
    // this line might not see it while the server runs.
    std::fflush(stdout);
    int signal = 0;
    // Sleeps until SIGINT or SIGTERM. One that arrived during startup stays pending while blocked,
    // so it is picked up here and not lost.
    sigwait(&stopSignals, &signal);
    server.Stop();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "heartline-server: %s\n", error.what());
    return 1;
  }
  return 0;
}
