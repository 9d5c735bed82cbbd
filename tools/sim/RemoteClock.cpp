/*
 * Keeps a server's clock on simulated time by posting its offset from the real time. SetOffset
 * makes the request and returns any error as text; the constructor throws that text as a
 * SetupError, Follow as a std::runtime_error. _offset changes only after the server has answered
 * 200, so Follow measures against what the server last took.
 */
#include "tools/sim/RemoteClock.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace sim {
namespace {

// Rounding to the nearest second leaves at most half a second of error, inside the one second
// Follow lets pass.
std::chrono::seconds OffsetFromNow(SimulatedTime time) {
  return std::chrono::round<std::chrono::seconds>(time - std::chrono::system_clock::now());
}

}  // namespace

RemoteClock::RemoteClock(const std::string& url, SimulatedTime time)
    : _url(url), _client(std::make_unique<httplib::Client>(url)) {
  if (!_client->is_valid()) throw SetupError(url + " is not a server address (http://HOST:PORT)");
  _client->set_connection_timeout(std::chrono::seconds(5));
  _client->set_read_timeout(std::chrono::seconds(10));
  if (const std::string error = SetOffset(OffsetFromNow(time)); !error.empty()) throw SetupError(error);
}

RemoteClock::~RemoteClock() = default;

void RemoteClock::Follow(SimulatedTime time) {
  const auto serverTime = std::chrono::system_clock::now() + _offset;
  // Both directions count: 0.6 seconds ahead or behind sends nothing, 5 seconds either way posts a
  // new offset.
  if (time - serverTime <= std::chrono::seconds(1) && serverTime - time <= std::chrono::seconds(1)) return;
  if (const std::string error = SetOffset(OffsetFromNow(time)); !error.empty()) throw std::runtime_error(error);
}

std::string RemoteClock::SetOffset(std::chrono::seconds offset) {
  const std::string body = nlohmann::json{{"offset_seconds", offset.count()}}.dump();
  const httplib::Result result = _client->Post("/admin/v1/clock", body, "application/json");
  if (!result) return "cannot reach " + _url + ": " + httplib::to_string(result.error());
  if (result->status == 404) {
    return _url + " does not take the developer clock: start heartline-server with --dev on this machine";
  }
  if (result->status != 200) {
    return _url + " answered " + std::to_string(result->status) + " to POST /admin/v1/clock: " + result->body;
  }
  _offset = offset;
  return {};
}

}  // namespace sim
