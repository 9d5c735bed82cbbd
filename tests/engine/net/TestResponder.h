#pragma once
// A scripted HTTP server on a free loopback port, running in its own thread for one test, and a
// client on a manual-clock loop that delivers answers instantly in game time.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/time/ManualFrameLoop.h"

namespace engine {

class TestResponder {
 public:
  // `routes` sets the handlers up before the server thread starts.
  explicit TestResponder(const std::function<void(httplib::Server&)>& routes) {
    routes(server_);
    server_.set_keep_alive_max_count(1);  // one request per connection: no worker idles on a kept one
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ < 0) throw std::runtime_error("test responder: no loopback port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  TestResponder(const TestResponder&) = delete;
  TestResponder& operator=(const TestResponder&) = delete;
  ~TestResponder() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_changed_.notify_all();
    while (!server_.is_running()) std::this_thread::yield();  // stop() before the accept loop is lost
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // For a handler that must not answer in time: blocks until the responder closes (10 s at most).
  void Stall() {
    std::unique_lock lock(mutex_);
    released_changed_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_changed_;
  bool released_ = false;
};

// A loopback address where nothing listens: the port was free a moment ago and is closed again.
inline std::string ClosedPortUrl(const std::string& path) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}

// A client on a manual clock with instant delivery: one frame brings every answer.
class NetFixture : public ::testing::Test {
 protected:
  NetFixture() { http.SetInstantDelivery(true); }

  ManualClock clock;
  ManualFrameLoop loop{clock};
  HttpClient http{loop};
};

}  // namespace engine
