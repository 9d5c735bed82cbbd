#pragma once
// One simulated player: a real game, headless and never rendered, on a manual clock that jumps
// from one due timer to the next, played by a bot that follows a policy. Day by day:
//
//   PlayerSimulation player({.contentDir = content, .dataDir = out / "players" / "0007",
//                            .serverUrl = url, .policy = policy, .seed = 7, .start = start,
//                            .followClock = [&](auto time) { serverTime = time; }});
//   for (int day = 1; day <= days; ++day) records.push_back(player.PlayDay(day));
//   player.Finish();

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tools/sim/DayRecord.h"
#include "tools/sim/Policy.h"

namespace server {
class Server;
}

namespace sim {

using SimulatedTime = std::chrono::system_clock::time_point;

struct PlayerSetup {
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;  // the player's own data folder; made when missing
  std::string serverUrl;          // a running heartline-server
  // That server, when it runs in this process: the game's requests to serverUrl are then handed
  // to it directly, without sockets. The requests and answers are the same as over the network.
  server::Server* inProcessServer = nullptr;
  Policy policy{};
  int player = 0;                 // the index written into each record
  std::uint64_t seed = 0;         // the wheel's draws and the bot's choices repeat from it
  SimulatedTime start{};          // day 1 begins here
  // Told the game's time whenever it moves (before every time fetch of the game, and after each
  // frame): the server must answer that time. Called on the simulation's thread.
  std::function<void(SimulatedTime)> followClock;
};

class PlayerSimulation {
 public:
  // Boots the game (sign-in, the save, loading) at `start`. Throws on broken content.
  explicit PlayerSimulation(PlayerSetup setup);
  ~PlayerSimulation();
  PlayerSimulation(const PlayerSimulation&) = delete;
  PlayerSimulation& operator=(const PlayerSimulation&) = delete;

  // Plays game day `day` (1-based, in order): the sessions of a day the player comes back, then
  // the clock moves on to the next day's start. Returns the day's record.
  DayRecord PlayDay(int day);

  // Quits the game: the save and every analytics event on the server. Safe to repeat.
  void Finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace sim
