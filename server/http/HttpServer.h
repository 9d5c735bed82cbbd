#pragma once
// HTTP/1.1 over TCP: a few threads carry every connection's bytes asynchronously, and a pool of
// workers runs the handler (the thread that read it answers a request that never waits), so a
// connection that is slow, idle or kept alive holds no worker.
// Each connection is bounded in time (head, body, idle wait, write) and in size (head bytes,
// header count, body bytes); past a bound it is answered and closed, or closed when too slow.
// The body limit holds for the bytes as they arrive, chunked or not, and once decompressed.
//
//   HttpServer http("127.0.0.1", 0, {.limits = limits, .maxBodyBytes = 1 << 20}, handler);
//   http.Start(workers);                                 // accepting from here on
//   http.Stop();                                         // requests in flight finish first

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "server/http/Message.h"

namespace server {

struct ConnectionLimits {
  using Duration = std::chrono::milliseconds;
  std::size_t maxHeadBytes = 16 * 1024;              // request line and headers; past it 431
  std::size_t maxHeaderCount = 100;                  // past it 431
  Duration headDeadline = std::chrono::seconds(10);  // from the connection, or a kept-alive request's first byte
  Duration bodyDeadline = std::chrono::seconds(30);
  Duration keepAliveTimeout = std::chrono::seconds(5);  // idle between requests
  Duration writeDeadline = std::chrono::seconds(30);
  int requestsPerConnection = 100;  // then the connection closes after its answer
};

struct HttpOptions {
  ConnectionLimits limits{};
  std::size_t maxBodyBytes = 1 << 20;  // past it 413
  // Whether a request without a body is answered on the thread that read it, sparing it the trip
  // to a worker and back: for handlers that never wait (no store). None: every request goes to
  // a worker.
  std::function<bool(const Request&)> answersAtOnce{};
};

class HttpServer {
 public:
  // Runs on a worker, or on an I/O thread for what `answersAtOnce` picks; an exception it throws
  // is logged and answered 500.
  using Handler = std::function<void(const Request&, Response&)>;

  // Binds and listens (SOMAXCONN backlog); port 0 picks a free one. Throws std::runtime_error
  // "cannot listen on HOST:PORT: ..." when the address cannot be taken.
  HttpServer(const std::string& host, int port, HttpOptions options, Handler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int Port() const;
  // Answers a request handed over in the same process, on the calling thread, as if it came from a
  // loopback peer: the same limits, decoding, handler and log line as over a connection. Needs no
  // Start.
  Response AnswerInProcess(Request request) const;
  // Starts accepting, with `workers` threads for the handler.
  void Start(int workers);
  // Stops accepting and closes the connections that wait for a request; the requests being handled
  // or answered finish first. Safe to repeat.
  void Stop();

 private:
  struct Core;
  std::unique_ptr<Core> _core;
};

}  // namespace server
