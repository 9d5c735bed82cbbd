#include "tests/tools/sim/SimServer.h"

#include "server/ServerLog.h"

SimServer::SimServer(std::filesystem::path contentDir)
    : _db("sqlite:" + (_dir / "server.db").string()),
      _contentDir(std::move(contentDir)),
      _now(Start.time_since_epoch().count()) {
  server::ServerLog().set_level(spdlog::level::warn);  // a line per request would drown the test's output
  server::ServerOptions options;
  options.bind = "127.0.0.1";
  options.port = 0;
  options.db = _db;
  options.content = _contentDir;
  // Simulated players live minutes of game time in milliseconds: limits per real minute do not fit them.
  options.signInRates = options.analyticsRates = {};  // no limit
  options.clock = [this] { return Now(); };
  _server = std::make_unique<server::Server>(options);
  _server->Start();
}

SimServer::~SimServer() = default;

std::function<void(sim::SimulatedTime)> SimServer::Follower() {
  return [this](sim::SimulatedTime time) { _now = time.time_since_epoch().count(); };
}

std::vector<server::StoredAnalyticsEvent> SimServer::StoredEvents() const {
  const auto store = server::OpenStore(_db);
  std::vector<server::StoredAnalyticsEvent> events;
  constexpr std::int64_t Page = 500;
  for (auto read = store->ReadAnalyticsEvents(0, Page); !read.empty();
       read = store->ReadAnalyticsEvents(events.back().id, Page)) {
    events.insert(events.end(), read.begin(), read.end());
  }
  return events;
}

std::optional<std::string> SimServer::StoredSave(const std::string& userId) const {
  return server::OpenStore(_db)->LoadSave(userId);
}
