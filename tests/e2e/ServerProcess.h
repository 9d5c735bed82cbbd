#pragma once
// heartline-server as a child process on loopback, so that a test can kill it outright and start
// it again on the same database and port:
//
//   ServerProcess server("sqlite:" + file.string());
//   ... requests to server.BaseUrl() ...
//   server.Kill();                                      // SIGKILL: nothing gets to finish
//   ServerProcess restarted("sqlite:" + file.string(), server.Port());
//   ServerProcess dev("sqlite:" + file.string(), 0, true);  // its developer clock on
//   dev.SetClockOffset(24 * 3600);                          // a day ahead from now on
//
// Its log goes to the test's stderr.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

class ServerProcess {
 public:
  // Real seconds the server may take to start listening (PostgreSQL included).
  static constexpr int StartLimitSeconds = 60;

  // Starts it on `db` with the shipped content and returns once it listens; port 0 picks a free one;
  // `dev` turns on its developer clock (--dev). Throws std::runtime_error when it exits first or
  // does not listen within the limit. `extraArguments` follow the others (e.g. "--trusted-proxy", "127.0.0.1").
  explicit ServerProcess(const std::string& db, int port = 0, bool dev = false,
                         const std::vector<std::string>& extraArguments = {});
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess();  // kills it when still running

  // SIGKILL, then waits until it is gone: its sockets are closed and its port is free.
  void Kill();

  // Runs its clock `seconds` ahead of real time (POST /admin/v1/clock; started with `dev` only).
  // Throws std::runtime_error when it refuses.
  void SetClockOffset(std::int64_t seconds);

  const std::string& BaseUrl() const { return _baseUrl; }
  int Port() const { return _port; }

 private:
  ChildProcess _process;
  std::string _baseUrl;
  int _port = 0;
};
