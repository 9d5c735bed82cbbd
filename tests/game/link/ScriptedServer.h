#pragma once
// A stand-in game server for the link tests: real HTTP on a loopback port, with answers the test
// scripts per endpoint (failures, malformed bodies, null states) and a record of every request.
// It runs on its own thread; everything here is safe to call from the test.
//
//   ScriptedServer server;
//   server.Reply("GET", "/v1/time", {200, R"({"utc_now": "2024-01-31 23:59:59"})"});
//   server.On("POST", "/v1/save", [](const ScriptedRequest&) { return ScriptedReply{500, "{}"}; });
//   server.Count("GET", "/v1/time");
//
// An endpoint without a script answers 404. SetReachable(false) closes the port (connections are
// refused) until SetReachable(true) opens it again on the same port.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

struct ScriptedRequest {
  std::string method;
  std::string path;
  std::string authorization;  // the Authorization header as received
  std::string body;
};

struct ScriptedReply {
  int status = 200;
  std::string body = "{}";
  std::vector<std::pair<std::string, std::string>> headers{};
};

class ScriptedServer {
 public:
  using Script = std::function<ScriptedReply(const ScriptedRequest&)>;

  ScriptedServer();
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

  void On(const std::string& method, const std::string& path, Script script);
  void Reply(const std::string& method, const std::string& path, ScriptedReply reply);
  // Answers the scripted replies in turn, the last one from then on.
  void ReplyInTurn(const std::string& method, const std::string& path, std::vector<ScriptedReply> replies);

  std::vector<ScriptedRequest> Requests(std::string_view method, std::string_view path) const;
  int Count(std::string_view method, std::string_view path) const {
    return static_cast<int>(Requests(method, path).size());
  }

  void SetReachable(bool reachable);

 private:
  void Listen(bool anyPort);
  void Close();
  ScriptedReply Answer(ScriptedRequest request);

  mutable std::mutex _mutex;
  std::map<std::pair<std::string, std::string>, Script> _scripts;
  std::vector<ScriptedRequest> _requests;
  std::unique_ptr<httplib::Server> _http;
  std::thread _thread;
  int _port = 0;
};
