#include "server/Server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "server/AnalyticsApi.h"
#include "server/Crypto.h"
#include "server/GameApi.h"
#include "server/Housekeeping.h"
#include "server/Http.h"
#include "server/InputText.h"
#include "server/PlatformApi.h"
#include "server/RequestLimit.h"
#include "server/ServerClock.h"
#include "server/ServerContent.h"
#include "server/ServerLog.h"
#include "server/store/Store.h"

namespace server {
namespace {

constexpr std::size_t PlatformSecretBytes = 32;
constexpr std::int64_t MaxClockOffsetSeconds = 100LL * 366 * 24 * 60 * 60;
constexpr std::uint64_t MaxRefusedBatches = 1000;
// Short, so that Stop does not wait long for a worker idling on a kept-alive connection.
constexpr time_t KeepAliveSeconds = 1;
constexpr std::size_t KeepAliveRequests = 1000;  // the library closes a connection after 5 by default

// Set when a request reaches routing, read when it is logged; a request stays on one thread.
thread_local std::optional<std::chrono::steady_clock::time_point> requestStart;

std::string Describe(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::string_view DefaultReason(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 413: return "the body is too large";
    default: return "request failed";
  }
}

// The database for the log: a PostgreSQL address may carry a password.
std::string StoreName(const std::string& uri) { return uri.starts_with("sqlite:") ? uri : "PostgreSQL"; }

// The "offset_seconds" of a clock setting, when it is a whole number within the bounds.
std::optional<std::int64_t> ClockOffset(std::string_view body) {
  const auto setting = ParseObjectBody(body);
  if (!setting) return std::nullopt;
  const auto offset = setting->find("offset_seconds");
  if (offset == setting->end() || !offset->is_number_integer()) return std::nullopt;
  if (offset->is_number_unsigned() && offset->get<std::uint64_t>() > std::uint64_t{MaxClockOffsetSeconds}) {
    return std::nullopt;
  }
  const auto seconds = offset->get<std::int64_t>();
  if (seconds < -MaxClockOffsetSeconds || seconds > MaxClockOffsetSeconds) return std::nullopt;
  return seconds;
}

// POST /admin/v1/clock, routed only with --dev.
void SetClock(ServerClock& clock, const httplib::Request& request, const std::string& body, httplib::Response& response) {
  if (!IsLoopback(request.remote_addr)) return ReplyError(response, 404, "not found");
  const auto offset = ClockOffset(body);
  if (!offset) return ReplyError(response, 400, "\"offset_seconds\" must be a whole number of seconds within 100 years");
  clock.SetOffset(*offset);
  ReplyJson(response, 200, {{"offset_seconds", *offset}});
}

// The "batches" of a refusal setting, when it is a whole number from 0 to MaxRefusedBatches.
std::optional<int> RefusedBatches(std::string_view body) {
  const auto setting = ParseObjectBody(body);
  if (!setting) return std::nullopt;
  const auto batches = setting->find("batches");
  if (batches == setting->end() || !batches->is_number_integer()) return std::nullopt;
  if (batches->is_number_unsigned() ? batches->get<std::uint64_t>() > MaxRefusedBatches
                                    : batches->get<std::int64_t>() < 0) {
    return std::nullopt;
  }
  return batches->get<int>();
}

// POST /admin/v1/analytics/refuse, routed only with --dev.
void RefuseAnalytics(AnalyticsApi& analytics, const httplib::Request& request, const std::string& body,
                     httplib::Response& response) {
  if (!IsLoopback(request.remote_addr)) return ReplyError(response, 404, "not found");
  const auto batches = RefusedBatches(body);
  if (!batches) return ReplyError(response, 400, "\"batches\" must be a whole number from 0 to 1000");
  analytics.RefuseNext(*batches);
  ReplyJson(response, 200, {{"batches", *batches}});
}

}  // namespace

struct Server::Impl {
  explicit Impl(ServerOptions serverOptions)
      : options(std::move(serverOptions)),
        content(LoadServerContent(options.content)),
        store(OpenStore(options.db)),
        platformSecret(options.platformSecret.empty() ? RandomHex(PlatformSecretBytes) : options.platformSecret),
        game(*store, clock, Sha256Hex(platformSecret)),
        signInLimit(options.signInRates, options.trustedProxies),
        analyticsLimit(options.analyticsRates, options.trustedProxies),
        platform(*store, clock, game, platformSecret, signInLimit),
        analytics(*store, clock, Sha256Hex(options.analyticsKey.empty() ? content.analyticsKey : options.analyticsKey),
                  analyticsLimit, options.maxEventsPerBatch) {
    store->Migrate();
    Route();
    Observe();
  }

  void Route() {
    Serve("/v1/shop", content.catalogue, "application/json");
    Serve("/v1/slots/combinations", content.combinations, "application/json");
    Serve("/privacy", content.privacyPage, "text/html; charset=utf-8");
    Serve("/terms", content.termsPage, "text/html; charset=utf-8");
    http.Get("/v1/time", std::bind_front(&GameApi::Time, &game));
    http.Get("/v1/save", std::bind_front(&GameApi::LoadSave, &game));
    Post("/v1/save", std::bind_front(&GameApi::StoreSave, &game));
    Post("/v1/handshake", std::bind_front(&GameApi::Handshake, &game));
    Post("/platform/v1/signin", std::bind_front(&PlatformApi::SignIn, &platform));
    Post("/platform/v1/handshake", std::bind_front(&PlatformApi::Handshake, &platform));
    Post("/v1/analytics/events", std::bind_front(&AnalyticsApi::Events, &analytics));
    if (options.dev) {
      Post("/admin/v1/clock", std::bind_front(&SetClock, std::ref(clock)));
      Post("/admin/v1/analytics/refuse", std::bind_front(&RefuseAnalytics, std::ref(analytics)));
    }
  }

  void Serve(const std::string& path, const std::string& text, const char* type) {
    http.Get(path, [&text, type](const httplib::Request&, httplib::Response& response) {
      response.set_content(text, type);
    });
  }

  // Reads the body itself, so that the limit holds for the bytes that arrive (chunked or
  // compressed bodies included), not only for the length a client declares.
  void Post(const std::string& path, PostHandler handler) {
    http.Post(path, [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response,
                                                         const httplib::ContentReader& reader) {
      // A POST without Content-Length or chunked encoding has an empty body (curl -X POST sends that).
      if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding")) {
        return handler(request, std::string(), response);
      }
      const std::size_t limit = options.maxBodyBytes;
      std::string body;
      bool tooLarge = request.get_header_value<std::uint64_t>("Content-Length") > limit;
      const bool read = reader([&](const char* data, std::size_t size) {
        tooLarge = tooLarge || size > limit - body.size();
        if (!tooLarge) body.append(data, size);
        return true;  // past the limit the rest is read and dropped, so the answer reaches the client
      });
      if (tooLarge) return ReplyError(response, 413, "the body is over " + std::to_string(limit) + " bytes");
      if (!read) return ReplyError(response, 400, "the body could not be read");
      // SQLite would keep a NUL where PostgreSQL refuses it: no store sees one.
      if (HoldsNul(body)) return ReplyError(response, 400, "no text may hold a NUL character");
      handler(request, body, response);
    });
  }

  // Errors as {"error": ...}, and one log line per request: method, path, status, duration.
  void Observe() {
    http.set_payload_max_length(options.maxBodyBytes);
    http.set_keep_alive_timeout(KeepAliveSeconds);
    http.set_keep_alive_max_count(KeepAliveRequests);
    // Headers and body go out in two writes: without this every answer waits on Nagle's delay.
    http.set_tcp_nodelay(true);
    // SO_REUSEADDR but not the library's SO_REUSEPORT: a second server on a taken port must fail.
    http.set_socket_options([this](int socket) {
      const int yes = 1;
      ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      listenSocket = socket;
    });
    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
      requestStart = std::chrono::steady_clock::now();
      return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
      if (response.body.empty()) ReplyError(response, response.status, DefaultReason(response.status));
    });
    http.set_exception_handler([](const httplib::Request& request, httplib::Response& response, std::exception_ptr error) {
      ServerLog().error("{} {} failed: {}", request.method, ClientText(request.path), ClientText(Describe(std::move(error))));
      ReplyError(response, 500, "internal error");
    });
    http.set_logger([](const httplib::Request& request, const httplib::Response& response) {
      const auto start = std::exchange(requestStart, std::nullopt);
      if (start) {
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - *start;
        ServerLog().info("{} {} {} {:.1f} ms", request.method, ClientText(request.path), response.status, took.count());
      } else {
        ServerLog().info("{} {} {}", request.method, ClientText(request.path), response.status);
      }
    });
  }

  ServerOptions options;
  ServerContent content;
  std::unique_ptr<Store> store;
  ServerClock clock;
  std::string platformSecret;
  GameApi game;
  RequestLimit signInLimit;
  RequestLimit analyticsLimit;
  PlatformApi platform;
  AnalyticsApi analytics;
  httplib::Server http;
  int port = -1;
  int listenSocket = -1;
  std::thread listener;
  std::atomic<bool> listenEnded{false};
  std::optional<Housekeeping> housekeeping;  // while started
};

Server::Server(ServerOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}

Server::~Server() { Stop(); }

int Server::Start() {
  Impl& s = *_impl;
  if (s.listener.joinable()) throw std::logic_error("the server is already started");
  const ServerOptions& options = s.options;
  s.port = options.port == 0 ? s.http.bind_to_any_port(options.bind)
                             : (s.http.bind_to_port(options.bind, options.port) ? options.port : -1);
  if (s.port < 0) throw std::runtime_error("cannot listen on " + options.bind + ":" + std::to_string(options.port));
  // The library listens with a backlog of 5, which drops connections when many players arrive at once.
  ::listen(s.listenSocket, SOMAXCONN);
  s.listener = std::thread([&s] {
    s.http.listen_after_bind();
    s.listenEnded = true;
  });
  // Stop() only ends an accept loop that has begun, and "started" should mean accepting.
  while (!s.http.is_running() && !s.listenEnded) std::this_thread::yield();
  s.housekeeping.emplace(*s.store, s.clock, options.analyticsRetentionDays, options.housekeepingPeriod);
  ServerLog().info("serving {} from {} with {}{}", BaseUrl(), options.content.string(), StoreName(options.db),
                   options.dev ? ", developer clock on" : "");
  return s.port;
}

std::string Server::BaseUrl() const {
  const std::string& host = _impl->options.bind;
  const bool ipv6 = host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(_impl->port);
}

void Server::Stop() {
  if (!_impl->listener.joinable()) return;
  _impl->http.stop();
  _impl->listener.join();
  _impl->housekeeping.reset();
  ServerLog().info("stopped");
}

}  // namespace server
