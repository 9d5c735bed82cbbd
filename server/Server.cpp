/*
 * Wires the server together: it opens the port, loads the content, opens the store, builds the
 * APIs on top of them and fills a table of routes keyed by path, then method. A request arrives at
 * Route, which looks up its endpoint and runs the handler; NeedsNoStore does the same lookup
 * beforehand to tell the transport which requests may skip the workers. The table is filled in the
 * constructor and only read afterwards, so request threads share it without a lock. Start brings
 * up the transport and then housekeeping, and Stop ends them in that same order.
 */
#include "server/Server.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "server/AdminApi.h"
#include "server/AnalyticsApi.h"
#include "server/ClientAddress.h"
#include "server/Crypto.h"
#include "server/Dashboard.h"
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
// 3,162,240,000 seconds, counting each year as 366 days. It is beyond a 32-bit int, hence the LL
// on the first factor, which makes the whole product 64-bit.
constexpr std::int64_t MaxClockOffsetSeconds = 100LL * 366 * 24 * 60 * 60;
constexpr std::uint64_t MaxRefusedBatches = 1000;
// SQLite commits the saves waiting together, so a worker for each player saving at once lets
// them share a commit; a waiting worker is only a sleeping thread.
constexpr int SqliteWorkers = 64;
// As many as the PostgreSQL store's pool of connections.
constexpr int PostgresWorkers = 16;

using Handler = HttpServer::Handler;

// One method of one path. The flag is read before the handler runs, to choose the thread it runs
// on.
struct Endpoint {
  Handler handler;
  bool needsNoStore = false;  // and never waits: answered on the I/O thread
};

std::string_view DefaultReason(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 413: return "the body is too large";
    default: return "request failed";
  }
}

// A count of zero or less falls back to the default for the store, told apart by the prefix of the
// database address.
int Workers(const ServerOptions& options) {
  if (options.workers > 0) return options.workers;
  return options.db.starts_with("sqlite:") ? SqliteWorkers : PostgresWorkers;
}

// The database for the log: a PostgreSQL address may carry a password.
std::string StoreName(const std::string& uri) { return uri.starts_with("sqlite:") ? uri : "PostgreSQL"; }

// The "offset_seconds" of a clock setting, when it is a whole number within the bounds.
std::optional<std::int64_t> ClockOffset(std::string_view body) {
  const auto setting = ParseObjectBody(body);
  if (!setting) return std::nullopt;
  const auto offset = setting->find("offset_seconds");
  if (offset == setting->end() || !offset->is_number_integer()) return std::nullopt;
  // Non-negative JSON integers are held unsigned, and one past the signed range would wrap in the
  // conversion below: 18446744073709551615 would turn into -1 and pass as a valid offset. So the
  // upper bound is checked on the unsigned value first.
  if (offset->is_number_unsigned() && offset->get<std::uint64_t>() > std::uint64_t{MaxClockOffsetSeconds}) {
    return std::nullopt;
  }
  const auto seconds = offset->get<std::int64_t>();
  if (seconds < -MaxClockOffsetSeconds || seconds > MaxClockOffsetSeconds) return std::nullopt;
  return seconds;
}

// POST /admin/v1/clock, routed only with --dev.
void SetClock(ServerClock& clock, const Request&, const std::string& body, Response& response) {
  const auto offset = ClockOffset(body);
  if (!offset) return ReplyError(response, 400, "\"offset_seconds\" must be a whole number of seconds within 100 years");
  // The offset replaces the previous one and is not added to it: posting 60 twice leaves the clock
  // 60 seconds ahead, and 0 brings it back to its base.
  clock.SetOffset(*offset);
  ReplyJson(response, 200, {{"offset_seconds", *offset}});
}

// The "batches" of a refusal setting, when it is a whole number from 0 to MaxRefusedBatches.
std::optional<int> RefusedBatches(std::string_view body) {
  const auto setting = ParseObjectBody(body);
  if (!setting) return std::nullopt;
  const auto batches = setting->find("batches");
  if (batches == setting->end() || !batches->is_number_integer()) return std::nullopt;
  // Each sign needs one bound only: an unsigned value cannot be below 0, and a parsed value held
  // as signed is not above 0. With either test passed the number lies in 0 to 1000 and fits the
  // int returned below.
  if (batches->is_number_unsigned() ? batches->get<std::uint64_t>() > MaxRefusedBatches
                                    : batches->get<std::int64_t>() < 0) {
    return std::nullopt;
  }
  return batches->get<int>();
}

// POST /admin/v1/analytics/refuse, routed only with --dev.
void RefuseAnalytics(AnalyticsApi& analytics, const Request&, const std::string& body, Response& response) {
  const auto batches = RefusedBatches(body);
  if (!batches) return ReplyError(response, 400, "\"batches\" must be a whole number from 0 to 1000");
  analytics.RefuseNext(*batches);
  ReplyJson(response, 200, {{"batches", *batches}});
}

// The chart library's text; empty, with a warning, when it cannot be read.
std::string ChartScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) text.clear();
  // An empty file is treated like an unreadable one. Neither stops the start-up, since the
  // dashboard works without charts.
  if (text.empty()) ServerLog().warn("no chart library at {}: the dashboard shows tables only", file.string());
  return text;
}

}  // namespace

// Members are built in the order they are declared, not in the order of the initializer list, and
// later ones use earlier ones: the content needs the options, the APIs need the store, the clock
// and the limits. Keep that order when adding a member. The HTTP server gets callbacks bound to
// this object before the rest exists, which works because no request is taken until Start, and
// because the object sits behind a unique_ptr and does not move.
struct Server::Impl {
  explicit Impl(ServerOptions serverOptions)
      : options(std::move(serverOptions)),
        trustedProxies(CanonicalAddresses(options.trustedProxies)),
        http(options.bind, options.port,
             {.limits = options.connections,
              .maxBodyBytes = options.maxBodyBytes,
              .answersAtOnce = std::bind_front(&Impl::NeedsNoStore, this)},
             std::bind_front(&Impl::Route, this)),
        content(LoadServerContent(options.content)),
        store(OpenStore(options.db)),
        clock(options.clock),
        platformSecret(options.platformSecret.empty() ? RandomHex(PlatformSecretBytes) : options.platformSecret),
        game(*store, clock, Sha256Hex(platformSecret)),
        signInLimit(options.signInRates, options.trustedProxies),
        analyticsLimit(options.analyticsRates, options.trustedProxies),
        platform(*store, clock, game, platformSecret, signInLimit),
        analytics(*store, clock, Sha256Hex(options.analyticsKey.empty() ? content.analyticsKey : options.analyticsKey),
                  analyticsLimit, options.maxEventsPerBatch),
        dashboard(*store, content.dashboard) {
    // The tables must exist before a handler or housekeeping uses the store; both start later.
    store->Migrate();
    if (!options.adminKey.empty()) {
      // Has to come before AddRoutes, which adds the dashboard's routes only when this is set.
      // Without an admin key those paths are unknown and answer 404.
      admin.emplace(dashboard, clock,
                    AdminAccess{options.adminKey, options.adminClients, options.trustedProxies,
                                options.adminWrongKeysPerMinute},
                    ChartScript(options.chartScript));
    }
    AddRoutes();
  }

  void AddRoutes() {
    // The content goes out as the text read at start-up, so a changed file shows only after a
    // restart.
    Serve("/v1/shop", content.catalogue, "application/json");
    Serve("/v1/slots/combinations", content.combinations, "application/json");
    Serve("/privacy", content.privacyPage, "text/html; charset=utf-8");
    Serve("/terms", content.termsPage, "text/html; charset=utf-8");
    Get("/v1/time", std::bind_front(&GameApi::Time, &game), StoreUse::None);
    Get("/v1/save", std::bind_front(&GameApi::LoadSave, &game));
    Post("/v1/save", std::bind_front(&GameApi::StoreSave, &game));
    Post("/v1/handshake", std::bind_front(&GameApi::Handshake, &game));
    Post("/platform/v1/signin", std::bind_front(&PlatformApi::SignIn, &platform));
    Post("/platform/v1/handshake", std::bind_front(&PlatformApi::Handshake, &platform));
    Post("/v1/analytics/events", std::bind_front(&AnalyticsApi::Events, &analytics));
    if (admin) AddDashboardRoutes();
    if (options.dev) {
      DeveloperPost("/admin/v1/clock", std::bind_front(&SetClock, std::ref(clock)));
      DeveloperPost("/admin/v1/analytics/refuse", std::bind_front(&RefuseAnalytics, std::ref(analytics)));
    }
  }

  void AddDashboardRoutes() {
    // The page and its scripts come without the store; the figures below are read through it, so
    // they keep the default and go to a worker.
    Get("/admin/", std::bind_front(&AdminApi::Page, &*admin), StoreUse::None);
    Get("/admin/dashboard.js", std::bind_front(&AdminApi::PageScript, &*admin), StoreUse::None);
    Get("/admin/chart.js", std::bind_front(&AdminApi::ChartScript, &*admin), StoreUse::None);
    Get("/admin/v1/days", std::bind_front(&AdminApi::Days, &*admin));
    Get("/admin/v1/funnel", std::bind_front(&AdminApi::Funnel, &*admin));
    Get("/admin/v1/retention", std::bind_front(&AdminApi::Retention, &*admin));
    Get("/admin/v1/loading", std::bind_front(&AdminApi::Loading, &*admin));
    Get("/admin/v1/economy", std::bind_front(&AdminApi::Economy, &*admin));
    Get("/admin/v1/claims", std::bind_front(&AdminApi::Claims, &*admin));
  }

  // The handler keeps a reference to the text, not a copy, so the text must live as long as the
  // routes do. The members of `content` qualify; a temporary string would not.
  void Serve(const std::string& path, const std::string& text, const char* type) {
    Get(path, [&text, type](const Request&, Response& response) { response.SetContent(text, type); }, StoreUse::None);
  }

  enum class StoreUse { Needed, None };

  // Routes count as needing the store unless told otherwise, so a forgotten flag costs a trip
  // through a worker rather than blocking an I/O thread on a query.
  void Get(const std::string& path, Handler handler, StoreUse store = StoreUse::Needed) {
    routes[path]["GET"] = {std::move(handler), store == StoreUse::None};
  }

  void Post(const std::string& path, PostHandler handler) {
    // Sets the handler alone, so the endpoint keeps needsNoStore false and POST requests are
    // handled on a worker. The body is passed on separately as text, already checked.
    routes[path]["POST"].handler = [handler = std::move(handler)](const Request& request, Response& response) {
      // SQLite would keep a NUL where PostgreSQL refuses it: no store sees one.
      if (HoldsNul(request.body)) return ReplyError(response, 400, "no text may hold a NUL character");
      handler(request, request.body, response);
    };
  }

  // For callers on this machine only: through a trusted proxy, the client it names must be.
  void DeveloperPost(const std::string& path, PostHandler handler) {
    Post(path, [this, handler = std::move(handler)](const Request& request, const std::string& body, Response& response) {
      // Answers 404 and not 403, so to other machines the path looks like one that does not exist.
      if (!IsLoopback(ClientAddress(request, trustedProxies))) return ReplyError(response, 404, DefaultReason(404));
      handler(request, body, response);
    });
  }

  // The endpoint for the request's path and method, when there is one.
  const Endpoint* Find(const Request& request) const {
    const auto path = routes.find(request.path);
    if (path == routes.end()) return nullptr;
    // HEAD is looked up as GET. On a path that takes POST alone, HEAD therefore finds nothing and
    // Route answers 405 with "Allow: POST".
    const auto endpoint = path->second.find(request.method == "HEAD" ? "GET" : request.method);
    return endpoint == path->second.end() ? nullptr : &endpoint->second;
  }

  // Unknown paths and methods, the time and the content: none waits for the store.
  bool NeedsNoStore(const Request& request) const {
    const Endpoint* endpoint = Find(request);
    // A missing endpoint counts too, as Route answers its 404 or 405 from the table alone.
    return endpoint == nullptr || endpoint->needsNoStore;
  }

  // HEAD is GET without the body; errors are {"error": ...}.
  void Route(const Request& request, Response& response) const {
    const Endpoint* endpoint = Find(request);
    if (endpoint == nullptr) {
      // Find returns null both for an unknown path and for a known path with another method, so
      // the path is looked up again to choose between 404 and 405.
      const auto path = routes.find(request.path);
      if (path == routes.end()) return ReplyError(response, 404, DefaultReason(404));
      response.SetHeader("Allow", Allowed(path->second));
      return ReplyError(response, 405, DefaultReason(405));
    }
    endpoint->handler(request, response);
    // A handler may set just an error status: the body is then filled in here. A body it wrote
    // itself stays as it is.
    if (response.status >= 400 && response.body.empty()) {
      ReplyError(response, response.status, DefaultReason(response.status));
    }
  }

  // "GET, HEAD" or "POST", for a 405.
  static std::string Allowed(const std::map<std::string, Endpoint>& methods) {
    std::string allowed;
    // The map is sorted by method, so for /v1/save the text grows from "GET, HEAD" to "GET, HEAD,
    // POST".
    for (const auto& [method, endpoint] : methods) {
      allowed += (allowed.empty() ? "" : ", ") + method + (method == "GET" ? ", HEAD" : "");
    }
    return allowed;
  }

  ServerOptions options;
  const std::vector<std::string> trustedProxies;  // canonical forms
  // The port is taken here, but nothing is accepted before Start, when the other members are
  // ready.
  HttpServer http;  // bound before anything else is read or created
  ServerContent content;
  std::unique_ptr<Store> store;
  ServerClock clock;
  // Kept as a member because a random one must be the same for both users: the platform API gets
  // the secret itself, the game API its SHA-256.
  std::string platformSecret;
  GameApi game;
  RequestLimit signInLimit;
  RequestLimit analyticsLimit;
  PlatformApi platform;
  AnalyticsApi analytics;
  Dashboard dashboard;
  std::optional<AdminApi> admin;  // with an admin key only
  std::map<std::string, std::map<std::string, Endpoint>> routes;  // path, then method
  bool started = false;
  std::optional<Housekeeping> housekeeping;  // while started
};

Server::Server(ServerOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}

// Stops the threads while the members they use still exist.
Server::~Server() { Stop(); }

int Server::Start() {
  Impl& s = *_impl;
  if (s.started) throw std::logic_error("the server is already started");
  // Set before the steps that can throw, so that Stop, also when called by the destructor, still
  // ends whatever was brought up.
  s.started = true;
  s.http.Start(Workers(s.options));
  s.housekeeping.emplace(*s.store, s.clock, s.options.analyticsRetentionDays, s.options.housekeepingPeriod);
  ServerLog().info("serving {} from {} with {}{}", BaseUrl(), s.options.content.string(), StoreName(s.options.db),
                   s.options.dev ? ", developer clock on" : "");
  return s.http.Port();
}

// Runs on the routes built by the constructor, so it does not depend on Start or on the workers.
Response Server::AnswerInProcess(Request request) const { return _impl->http.AnswerInProcess(std::move(request)); }

std::string Server::BaseUrl() const {
  const std::string& host = _impl->options.bind;
  const bool ipv6 = host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(_impl->http.Port());
}

void Server::Stop() {
  if (!_impl->started) return;
  _impl->started = false;
  // Requests end first and housekeeping second, the order in which Start brought them up. The flag
  // cleared above makes a second call, such as the destructor's, return at once.
  _impl->http.Stop();
  _impl->housekeeping.reset();
  ServerLog().info("stopped");
}

}  // namespace server
