#pragma once
// Debian's nginx as a child process, run as this test's user with the deployment's config
// (deploy/heartline.conf) in front of two servers on loopback, everything it writes in `dir`:
//
//   NginxProcess nginx(dir.Path(), first.Port(), second.Port());
//   ... requests to nginx.BaseUrl() ...
//   for (const auto& entry : nginx.AccessLog("/v1/save", 2)) ... entry.upstream ...
//
// Stopped (SIGTERM, its fast shutdown) at the end. Its error log goes to the test's stderr.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

class NginxProcess {
 public:
  // Where Debian's nginx package puts it.
  static constexpr const char* Executable = "/usr/sbin/nginx";

  // One line of its access log.
  struct Entry {
    std::string upstream;  // the server that answered ("127.0.0.1:PORT"), "-" when nginx answered itself
    int status = 0;
    std::string method;
    std::string path;
  };

  // Starts it on a free loopback port in front of the servers on `firstPort` and `secondPort` and
  // returns once it answers through them. Throws std::runtime_error when it exits first or does
  // not answer in time.
  NginxProcess(const std::filesystem::path& dir, int firstPort, int secondPort);
  NginxProcess(const NginxProcess&) = delete;
  NginxProcess& operator=(const NginxProcess&) = delete;
  ~NginxProcess();

  // The access log's entries for `path`, once it holds at least `count` of them: nginx writes an
  // entry just after it answered. Throws std::runtime_error when they do not come in time.
  std::vector<Entry> AccessLog(const std::string& path, std::size_t count) const;

  const std::string& BaseUrl() const { return _baseUrl; }

 private:
  int _port = 0;
  std::filesystem::path _accessLog;
  std::string _baseUrl;
  ChildProcess _process;
};
