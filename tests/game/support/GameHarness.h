#pragma once
// Boots the whole game in-process against a real heartline-server on a free loopback port, with a
// temporary data folder and database, on the manual clock. Scenario tests drive it:
//
//   GameHarness harness;
//   harness.Boot();
//   ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>(120));
//   harness.Restart();                        // the same player, as a new process would be
//   std::optional<UserStorage> save = harness.StoredSave();
//
// The server outlives the runs, as a hosted one would, and runs with its developer clock on.
// Network answers are instant in game time.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/net/HttpClient.h"
#include "game/app/Game.h"
#include "game/core/UserStorage.h"
#include "server/store/Store.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/support/MessageTrace.h"

namespace server {
class Server;
}

class GameHarness {
 public:
  static constexpr double BootLimit = 120.0;  // game seconds a boot may take in these tests

  // The game and the server read the same content folder: the shipped one unless a test brings
  // its own.
  explicit GameHarness(std::filesystem::path contentDir = HEARTLINE_CONTENT_DIR);
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;
  ~GameHarness();

  // A new run on the harness's data folder, started. A previous run must have been ended.
  Game& Boot();
  // Quits the running game as the operating system would; false when changes were left unsent.
  bool Quit();
  // Quits, ends the run and boots a new one on the same data folder: the same player.
  Game& Restart();

  Game& CurrentGame() { return *_game; }
  // What the runs booted from here on are given besides the content, data folder and server, which
  // the harness sets: `RunOptions().dev = true` for development runs (the cheat menu).
  GameOptions& RunOptions() { return _runOptions; }
  MessageTrace& Trace() { return *_trace; }  // of the current run

  void Advance(double seconds) { _game->Advance(seconds); }
  // Advance until the log (since this run booted) holds `text`; false after `timeout` game seconds.
  bool WaitForLog(std::string_view text, double timeout = BootLimit);
  // Advance until a message M is published; false after `timeout` game seconds.
  template <class M>
  bool WaitFor(double timeout = BootLimit) {
    bool seen = false;
    engine::Subscription watch = _game->Bus().Subscribe<M>([&seen](const M&) { seen = true; });
    return _game->AdvanceUntil([&seen] { return seen; }, timeout);
  }

  // The record current when this run's save download was installed (before services read it).
  const std::optional<UserStorage>& DownloadedSave() const { return _downloaded; }
  // This run's player, as the game server's handshake named them; empty before the handshake.
  const std::string& PlayerId() const { return _playerId; }

  // The save the server holds for the latest player, over its HTTP API; none for a new player.
  std::optional<UserStorage> StoredSave();
  // Replaces the player's save on the server, as an upload would.
  void StoreSave(const UserStorage& save);

  // Runs the server's clock `seconds` ahead of real time (behind when negative): its developer
  // clock, as `heartline-server --dev` offers it.
  void SetServerClockOffset(std::int64_t seconds);

  // The server refuses the next `batches` analytics batches, as a service that is down would.
  void RefuseAnalyticsBatches(int batches);
  // Every analytics event the server has stored, in the order stored.
  std::vector<server::StoredAnalyticsEvent> StoredAnalyticsEvents() const;

  const std::string& ServerUrl() const { return _serverUrl; }
  const std::filesystem::path& DataDir() const { return _dataDir; }

 private:
  void Watch();
  engine::HttpResponse Call(engine::HttpRequest request);
  std::string Authorization() const;

  engine::TempDir _temp;
  std::filesystem::path _contentDir;
  std::string _serverDb;
  std::filesystem::path _dataDir;
  std::unique_ptr<server::Server> _server;
  std::string _serverUrl;
  GameOptions _runOptions;
  std::unique_ptr<Game> _game;
  std::unique_ptr<MessageTrace> _trace;
  engine::DisposableBag _watching;
  std::uint64_t _bootLogIndex = 0;
  std::optional<UserStorage> _downloaded;
  std::string _playerId;
  std::string _token;  // kept from the latest handshake, never logged
};
