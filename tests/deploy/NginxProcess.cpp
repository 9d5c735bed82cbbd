#include "tests/deploy/NginxProcess.h"

#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = ChildProcess::Clock;

// Real seconds nginx may take to start, or to write an entry after answering.
constexpr int LimitSeconds = 30;

// A port no one listens on now. Another process could take it before nginx does: unlikely on
// loopback, and the start then fails loudly.
int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                     getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  if (fd >= 0) close(fd);
  if (!bound) throw std::runtime_error("no free loopback port for nginx");
  return ntohs(address.sin_port);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Replaces the one `from` in the deployment's config; throws when it is not there exactly once,
// so that a changed default fails here and not as a puzzling answer later.
void ReplaceOnce(std::string& config, const std::string& from, const std::string& to) {
  const auto at = config.find(from);
  if (at == std::string::npos || config.find(from, at + 1) != std::string::npos) {
    throw std::runtime_error("deploy/heartline.conf does not hold \"" + from + "\" exactly once");
  }
  config.replace(at, from.size(), to);
}

// The deployment's config on this test's ports, inside a main config that keeps nginx's files in
// `dir` (Debian's own are under /etc, /var and /run), with an access log that names the server
// that answered each request. Returns the main config's path.
fs::path WriteConfig(const fs::path& dir, int port, int firstPort, int secondPort) {
  std::string deployment = ReadFile(HEARTLINE_DEPLOY_CONFIG);
  ReplaceOnce(deployment, "listen 80;", "listen 127.0.0.1:" + std::to_string(port) + ";");
  ReplaceOnce(deployment, "server 127.0.0.1:8081 ", "server 127.0.0.1:" + std::to_string(firstPort) + " ");
  ReplaceOnce(deployment, "server 127.0.0.1:8082 ", "server 127.0.0.1:" + std::to_string(secondPort) + " ");
  std::ofstream(dir / "heartline.conf") << deployment;

  const auto in = [&dir](const char* name) { return "\"" + (dir / name).string() + "\""; };
  std::ofstream main(dir / "nginx.conf");
  main << "daemon off;\n"
       << "worker_processes 2;\n"
       << "pid " << in("nginx.pid") << ";\n"
       << "error_log stderr;\n";
  if (geteuid() == 0) {
    // Its workers drop root: they must be able to enter `dir` for the temporary files.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    main << "user nobody nogroup;\n";
  }
  main << "events { worker_connections 512; }\n"
       << "http {\n"
       << "  log_format upstreams '$status $request_method $uri $upstream_addr';\n"
       << "  access_log " << in("access.log") << " upstreams;\n"
       << "  client_body_temp_path " << in("body") << ";\n"
       << "  proxy_temp_path " << in("proxy") << ";\n"
       << "  fastcgi_temp_path " << in("fastcgi") << ";\n"
       << "  uwsgi_temp_path " << in("uwsgi") << ";\n"
       << "  scgi_temp_path " << in("scgi") << ";\n"
       << "  include " << in("heartline.conf") << ";\n"
       << "}\n";
  return dir / "nginx.conf";
}

std::vector<std::string> Arguments(const fs::path& dir, int port, int firstPort, int secondPort) {
  const fs::path config = WriteConfig(dir, port, firstPort, secondPort);
  return {NginxProcess::Executable, "-p", dir.string() + "/", "-e", "stderr", "-c", config.string()};
}

NginxProcess::Entry ParseEntry(const std::string& line) {
  std::istringstream fields(line);
  NginxProcess::Entry entry;
  fields >> entry.status >> entry.method >> entry.path >> std::ws;
  std::getline(fields, entry.upstream);  // "A, B" when nginx tried a second server
  return entry;
}

}  // namespace

NginxProcess::NginxProcess(const fs::path& dir, int firstPort, int secondPort)
    : _port(FreeLoopbackPort()),
      _accessLog(dir / "access.log"),
      _baseUrl("http://127.0.0.1:" + std::to_string(_port)),
      _process(Arguments(dir, _port, firstPort, secondPort)) {
  const auto deadline = Clock::now() + std::chrono::seconds(LimitSeconds);
  httplib::Client client(_baseUrl);
  client.set_connection_timeout(1);
  while (Clock::now() < deadline) {
    if (const auto exited = _process.Wait(Clock::now())) {
      throw std::runtime_error("nginx exited with status " + std::to_string(*exited) + " (its log is above)");
    }
    const auto answer = client.Get("/v1/time");
    if (answer && answer->status == 200) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  throw std::runtime_error("nginx did not answer through the servers in time");
}

NginxProcess::~NginxProcess() {
  _process.Signal(SIGTERM);
  _process.Wait(Clock::now() + std::chrono::seconds(LimitSeconds));
}

std::vector<NginxProcess::Entry> NginxProcess::AccessLog(const std::string& path, std::size_t count) const {
  const auto deadline = Clock::now() + std::chrono::seconds(LimitSeconds);
  for (;;) {
    std::vector<Entry> entries;
    std::istringstream lines(ReadFile(_accessLog));
    for (std::string line; std::getline(lines, line);) {
      Entry entry = ParseEntry(line);
      if (entry.path == path) entries.push_back(std::move(entry));
    }
    if (entries.size() >= count) return entries;
    if (Clock::now() >= deadline) {
      throw std::runtime_error("nginx logged " + std::to_string(entries.size()) + " requests for " + path +
                               ", not " + std::to_string(count));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}
