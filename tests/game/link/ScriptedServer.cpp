/*
 * Runs an httplib server on its own thread and answers requests from scripts that the test thread
 * installs. Each request passes through Answer, which records it, looks up the script by method
 * and path, and runs a copy of it. One mutex guards the script table and the request list, which
 * both threads use. Listen and Close open and shut the port, and a non-null _http is what marks
 * the server as reachable.
 */
#include "tests/game/link/ScriptedServer.h"

#include <httplib.h>

#include <algorithm>
#include <stdexcept>

ScriptedServer::ScriptedServer() { Listen(true); }

ScriptedServer::~ScriptedServer() { Close(); }

// A second script for the same method and path replaces the first, which is how tests change an
// answer midway.
void ScriptedServer::On(const std::string& method, const std::string& path, Script script) {
  const std::lock_guard lock(_mutex);
  _scripts[{method, path}] = std::move(script);
}

void ScriptedServer::Reply(const std::string& method, const std::string& path, ScriptedReply reply) {
  On(method, path, [reply = std::move(reply)](const ScriptedRequest&) { return reply; });
}

void ScriptedServer::ReplyInTurn(const std::string& method, const std::string& path,
                                 std::vector<ScriptedReply> replies) {
  // The position is shared because Answer copies the script for each request; a counter held by
  // value would start from 0 each time. Three replies are served as 0, 1, 2, 2 and so on. The list
  // must hold at least one reply.
  auto next = std::make_shared<std::size_t>(0);
  On(method, path, [replies = std::move(replies), next](const ScriptedRequest&) {
    return replies[std::min((*next)++, replies.size() - 1)];
  });
}

std::vector<ScriptedRequest> ScriptedServer::Requests(std::string_view method, std::string_view path) const {
  const std::lock_guard lock(_mutex);
  std::vector<ScriptedRequest> found;
  std::ranges::copy_if(_requests, std::back_inserter(found),
                       [&](const ScriptedRequest& r) { return r.method == method && r.path == path; });
  return found;
}

void ScriptedServer::SetReachable(bool reachable) {
  // Asking for the state already in force does nothing, so a running server is not started twice.
  if (reachable == (_http != nullptr)) return;
  if (reachable) {
    Listen(false);
  } else {
    Close();
  }
}

ScriptedReply ScriptedServer::Answer(ScriptedRequest request) {
  Script script;
  {
    const std::lock_guard lock(_mutex);
    // Recorded before the lookup, so requests that end in 404 are counted too.
    _requests.push_back(request);
    const auto found = _scripts.find({request.method, request.path});
    if (found == _scripts.end()) return {404, R"({"error": "not found"})"};
    // The copy lets the script run after the lock is released. A script may call Count, which
    // takes the same mutex and would otherwise deadlock, and a slow script does not block the
    // test's own calls.
    script = found->second;
  }
  return script(request);
}

void ScriptedServer::Listen(bool anyPort) {
  _http = std::make_unique<httplib::Server>();
  // One request per connection: a kept-alive connection would hold Close for its whole time-out.
  _http->set_keep_alive_max_count(1);
  const auto handler = [this](const httplib::Request& in, httplib::Response& out) {
    const ScriptedReply reply = Answer({in.method, in.path, in.get_header_value("Authorization"), in.body});
    out.status = reply.status;
    for (const auto& [name, value] : reply.headers) out.set_header(name, value);
    out.set_content(reply.body, "application/json");
  };
  _http->Get(".*", handler);
  _http->Post(".*", handler);
  // The first start takes a free port; a reopening must get the same one back, since clients hold
  // the old address.
  if (anyPort) {
    _port = _http->bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("scripted server: no free port");
  } else if (!_http->bind_to_port("127.0.0.1", _port)) {
    throw std::runtime_error("scripted server: port " + std::to_string(_port) + " taken");
  }
  // The socket listens from here on: connections wait in its backlog until the thread accepts.
  _thread = std::thread([http = _http.get()] { http->listen_after_bind(); });
  // Stopping before the accept loop runs would be missed, so Close waits for it to run.
  while (!_http->is_running()) std::this_thread::yield();
}

void ScriptedServer::Close() {
  if (!_http) return;
  // The order matters: stop ends the accept loop, join waits for the thread to leave it, and only
  // then may the server object go, because the thread uses it through a raw pointer.
  _http->stop();
  _thread.join();
  _http.reset();
}
