#pragma once
// heartline-server, embeddable: the game starts it in-process on a free loopback port, the tests
// start it on a temporary database, and the heartline-server executable is a thin shell around it.
//
//   server::Server server({.db = "sqlite:" + file.string(), .content = contentDir});
//   server.Start();   // accepting from here on
//   ... requests to server.BaseUrl() + "/v1/time" ...
//
// Connections are carried asynchronously by a few threads; the requests are handled by a pool of
// workers, sized for the store, that share it (server/http/HttpServer.h).

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/RateLimiter.h"

#include "server/http/HttpServer.h"

namespace server {

struct ServerOptions {
  std::string bind = "127.0.0.1";
  int port = 0;                             // 0: a free port, picked by Start
  std::string db = "sqlite:heartline.db";   // "sqlite:PATH" or a PostgreSQL connection URI
  std::filesystem::path content{};          // the authored content folder
  bool dev = false;                         // turns on POST /admin/v1/clock, for loopback callers
  // The time the server lives in; empty: the system clock. A simulation that jumps its own clock
  // hands it here, so that the server's answers and stored times follow it.
  std::function<std::chrono::system_clock::time_point()> clock{};
  std::string platformSecret{};             // server-to-server secret; empty: a random one
  std::string analyticsKey{};               // empty: "apiKey" of the content's AnalyticsSettings.json
  std::size_t maxBodyBytes = 1 << 20;       // larger request bodies are refused with 413
  ConnectionLimits connections{};           // deadlines and caps per connection
  int workers = 0;                          // request handler threads; 0: as many as the store serves at once
  // What one client can take: past these 429 with Retry-After (requests a minute, bursts of as
  // many). The game signs in once a start and sends a batch every few seconds at most, or its
  // whole queue of events (some 20 batches) back to back once it is online again.
  RequestRates signInRates{.perAddress = 60, .perSender = 10};
  RequestRates analyticsRates{.perAddress = 600, .perSender = 60};
  std::size_t maxEventsPerBatch = 100;      // a larger analytics batch is refused with 413
  std::vector<std::string> trustedProxies{};  // peers whose X-Real-IP names the client
  int analyticsRetentionDays = 90;          // older analytics events are deleted
  // The analytics dashboard at /admin/ (server/AdminApi.h); empty: no dashboard (404).
  std::string adminKey{};
  std::vector<std::string> adminClients{};  // allowed besides loopback
  int adminWrongKeysPerMinute = 10;         // per client address, before 429
  // The chart library the dashboard's page loads; missing: the page shows tables only.
  std::filesystem::path chartScript = "/usr/share/javascript/chart.js/chart.min.js";
  std::chrono::milliseconds housekeepingPeriod = std::chrono::minutes(5);  // between two purges
};

class Server {
 public:
  // Binds and listens first, so that a taken address fails before any file is read or created
  // (std::runtime_error "cannot listen on ..."); then reads and checks the content, opens the
  // store and creates its tables. Throws engine::DataError naming the broken file and field, or
  // StoreError.
  explicit Server(ServerOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Starts accepting and returns the port.
  int Start();
  // "http://HOST:PORT", once started.
  std::string BaseUrl() const;
  // Answers a request on the calling thread without the network, exactly as one from a loopback
  // peer: for a program that runs the game and the server in one process.
  Response AnswerInProcess(Request request) const;
  // Stops accepting, lets the requests in flight finish and joins the threads. Safe to repeat.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace server
