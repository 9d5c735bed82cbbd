#pragma once
// A running heartline-server's clock, moved to follow a simulation: the server's developer clock
// (POST /admin/v1/clock, on with --dev, for callers on its own machine) set to the offset between
// the simulated time and the real one whenever the server's time is over a second off.

#include <chrono>
#include <memory>
#include <string>

#include "tools/sim/SetupError.h"
#include "tools/sim/player/PlayerSimulation.h"

namespace httplib {
class Client;
}

namespace sim {

class RemoteClock {
 public:
  // Sets the server's clock to `time`. Throws SetupError when the server cannot be reached or
  // does not take the developer clock.
  RemoteClock(const std::string& url, SimulatedTime time);
  ~RemoteClock();
  RemoteClock(const RemoteClock&) = delete;
  RemoteClock& operator=(const RemoteClock&) = delete;

  // Moves the server's clock when it is over a second off `time`. Throws std::runtime_error when
  // the server stops answering.
  void Follow(SimulatedTime time);

 private:
  // Sets the offset; the error text when the server did not take it.
  std::string SetOffset(std::chrono::seconds offset);

  std::string _url;
  std::unique_ptr<httplib::Client> _client;
  std::chrono::seconds _offset{0};
};

}  // namespace sim
