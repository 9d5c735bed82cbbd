#pragma once
// An in-process heartline-server for simulated players: a temporary SQLite file, and a clock that
// is whatever time the players last told it.
//
//   SimServer server;
//   PlayerSimulation player({..., .serverUrl = server.Url(), .start = SimServer::Start,
//                            .followClock = server.Follower()});

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/Server.h"
#include "server/store/Store.h"
#include "tests/engine/data/TempDir.h"
#include "tools/sim/player/PlayerSimulation.h"

class SimServer {
 public:
  // 2026-03-02 08:00 UTC, a Monday morning: day 1 of the simulated players.
  static inline const sim::SimulatedTime Start = sim::SimulatedTime(std::chrono::seconds(1772438400));

  explicit SimServer(std::filesystem::path contentDir = HEARTLINE_CONTENT_DIR);
  SimServer(const SimServer&) = delete;
  SimServer& operator=(const SimServer&) = delete;
  ~SimServer();

  std::string Url() const { return _server->BaseUrl(); }
  server::Server& Server() { return *_server; }
  std::function<void(sim::SimulatedTime)> Follower();
  sim::SimulatedTime Now() const { return sim::SimulatedTime(sim::SimulatedTime::duration(_now.load())); }
  const std::filesystem::path& ContentDir() const { return _contentDir; }
  // Every analytics event stored so far, in the order stored.
  std::vector<server::StoredAnalyticsEvent> StoredEvents() const;
  // The save last uploaded by that user, if any.
  std::optional<std::string> StoredSave(const std::string& userId) const;
  // A data folder of its own for each player.
  std::filesystem::path PlayerDir(int player) const { return _dir / ("player-" + std::to_string(player)); }

 private:
  engine::TempDir _dir;
  std::string _db;
  std::filesystem::path _contentDir;
  std::atomic<sim::SimulatedTime::rep> _now;  // read by the server's threads
  std::unique_ptr<server::Server> _server;
};
