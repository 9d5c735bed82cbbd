#include "tests/e2e/ServerProcess.h"

#include <signal.h>

#include <regex>
#include <stdexcept>

ServerProcess::ServerProcess(const std::string& db, int port)
    : _process({HEARTLINE_SERVER_EXE, "--port", std::to_string(port), "--db", db, "--content", HEARTLINE_CONTENT_DIR}) {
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
  _process.Wait(ChildProcess::Clock::time_point::max());
}
