/*
 * Launches the server binary and learns its address from the first line it prints. The constructor
 * builds the argument list, waits for that line and keeps the URL and port parsed from it, which
 * the clock request and the accessors then rely on. A constructed object therefore has an address,
 * because a start that fails throws instead.
 */
#include "tests/e2e/ServerProcess.h"

#include <httplib.h>
#include <signal.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>
#include <vector>

namespace {

std::vector<std::string> Arguments(const std::string& db, int port, bool dev, const std::vector<std::string>& extra) {
  std::vector<std::string> arguments{HEARTLINE_SERVER_EXE, "--port", std::to_string(port), "--db", db, "--content",
                                     HEARTLINE_CONTENT_DIR};
  if (dev) arguments.push_back("--dev");
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return arguments;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& db, int port, bool dev, const std::vector<std::string>& extraArguments)
    : _process(Arguments(db, port, dev, extraArguments)) {
  const auto line = _process.ReadLine(ChildProcess::Clock::now() + std::chrono::seconds(StartLimitSeconds));
  std::smatch match;
  if (!line || !std::regex_match(*line, match, std::regex("listening on (http://127\\.0\\.0\\.1:([0-9]+))"))) {
    throw std::runtime_error(line ? "heartline-server did not start: \"" + *line + "\""
                                  : "heartline-server did not start listening in time");
  }
  _baseUrl = match[1].str();
  _port = std::stoi(match[2].str());
}

ServerProcess::~ServerProcess() = default;

void ServerProcess::Kill() {
  _process.Signal(SIGKILL);
  // No deadline: returning earlier could leave the port taken when a test restarts on it.
  _process.Wait(ChildProcess::Clock::time_point::max());
}

void ServerProcess::SetClockOffset(std::int64_t seconds) {
  httplib::Client client(_baseUrl);
  const auto result =
      client.Post("/admin/v1/clock", nlohmann::json{{"offset_seconds", seconds}}.dump(), "application/json");
  // An empty result means no HTTP answer came at all, so the message then carries the transport
  // error instead of a status and body.
  if (!result || result->status != 200) {
    throw std::runtime_error("the server's clock did not move: " +
                             (result ? std::to_string(result->status) + " " + result->body : httplib::to_string(result.error())));
  }
}
