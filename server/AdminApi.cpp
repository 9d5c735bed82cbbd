/*
 * Answers the admin page, its scripts and the dashboard's figures, behind two gates. The page and
 * scripts pass an address check; the figures pass that check and then a key check. Whichever gate
 * refuses has already written the answer, so a handler that gets false just returns. The five
 * figure handlers share one path, which reads a day range from the query and calls the Dashboard
 * method it was given. Of the object's own members, the wrong-key limiter alone changes after
 * construction.
 */
#include "server/AdminApi.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "server/ClientAddress.h"
#include "server/Crypto.h"
#include "server/DashboardPage.h"
#include "server/Http.h"
#include "server/store/EventFacts.h"

namespace server {
namespace {

using nlohmann::json;

constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;

// The page and its scripts load only from here; nothing is kept by caches on the way.
void SetPageHeaders(Response& response) {
  // Inline styles are let through but inline scripts are not, so the page's code has to come from
  // a script URL on this server. No other page may frame this one.
  response.SetHeader("Content-Security-Policy",
                     "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; frame-ancestors 'none'");
  response.SetHeader("Cache-Control", "no-store");
  // Makes the browser go by the declared content type, so the scripts must be sent as JavaScript
  // to run.
  response.SetHeader("X-Content-Type-Options", "nosniff");
  response.SetHeader("Referrer-Policy", "no-referrer");
}

// The value of the first "name=value" of the query; none when it is not there.
std::optional<std::string_view> QueryParameter(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const std::string_view parameter = query.substr(0, query.find('&'));
    // The last parameter has no '&' after it, so the removal is capped: for a remaining "to=5" it
    // takes 4 characters, not 5.
    query.remove_prefix(std::min(parameter.size() + 1, query.size()));
    const std::size_t equals = parameter.find('=');
    if (parameter.substr(0, equals) == name) {
      // A bare name counts as present with an empty value, so DayParameter parses that empty text
      // instead of using its fallback. Values are returned as sent, without percent-decoding.
      return equals == std::string_view::npos ? std::string_view() : parameter.substr(equals + 1);
    }
  }
  return std::nullopt;
}

// The day a query parameter names, or `fallback` when it is not there; none, with the refusal
// answered, when it is not a day.
std::optional<std::int64_t> DayParameter(const Request& request, std::string_view name, std::int64_t fallback,
                                         Response& response) {
  const auto text = QueryParameter(request.query, name);
  if (!text) return fallback;
  const auto day = ParseDay(*text);
  if (!day) ReplyError(response, 400, "\"" + std::string(name) + "\" must be a day as yyyy-MM-dd");
  return day;
}

}  // namespace

// Keeps the key's hash, not the key. Both address lists are canonicalised here, once, so a
// malformed address stops construction instead of surfacing during a request.
AdminApi::AdminApi(const Dashboard& dashboard, const ServerClock& clock, AdminAccess access, std::string chartScript)
    : _dashboard(dashboard),
      _clock(clock),
      _keyHash(Sha256Hex(access.key)),
      _allowedClients(CanonicalAddresses(access.allowedClients)),
      _trustedProxies(CanonicalAddresses(access.trustedProxies)),
      _wrongKeys(access.wrongKeysPerMinute),
      _chartScript(std::move(chartScript)) {}

// Plain string comparison is enough because ClientAddress and the stored list use the same
// canonical form.
bool AdminApi::Allowed(const Request& request, Response& response) const {
  const std::string client = ClientAddress(request, _trustedProxies);
  if (IsLoopback(client) || std::find(_allowedClients.begin(), _allowedClients.end(), client) != _allowedClients.end()) {
    return true;
  }
  ReplyError(response, 404, "not found");
  return false;
}

// The key is checked only while the client has wrong guesses left, so guessing stays slow.
bool AdminApi::Admitted(const Request& request, Response& response) {
  if (!Allowed(request, response)) return false;
  const std::string client = ClientAddress(request, _trustedProxies);
  if (const auto wait = _wrongKeys.Wait(client)) {
    response.SetHeader("Retry-After", std::to_string(*wait));
    ReplyError(response, 429, "too many wrong keys: try again in " + std::to_string(*wait) + " s");
    return false;
  }
  // A right key returns before the limiter is charged, so regular use of the dashboard does not
  // use up the client's guesses.
  if (SecretMatches(BearerCredential(request), _keyHash)) return true;
  _wrongKeys.Take(client);
  response.SetHeader("WWW-Authenticate", "Bearer");
  ReplyError(response, 401, "the admin key is missing or wrong");
  return false;
}

void AdminApi::Page(const Request& request, Response& response) const {
  if (!Allowed(request, response)) return;
  SetPageHeaders(response);
  response.SetContent(std::string(DashboardHtml), "text/html; charset=utf-8");
}

void AdminApi::PageScript(const Request& request, Response& response) const {
  if (!Allowed(request, response)) return;
  SetPageHeaders(response);
  response.SetContent(std::string(DashboardScript), "text/javascript; charset=utf-8");
}

// Without the library the page still works: it finds no Chart and shows its tables alone.
void AdminApi::ChartScript(const Request& request, Response& response) const {
  if (!Allowed(request, response)) return;
  SetPageHeaders(response);
  // The substitute is a script holding one comment, so it loads without error and defines nothing.
  response.SetContent(_chartScript.empty() ? "// The chart library is not installed.\n" : _chartScript,
                      "text/javascript; charset=utf-8");
}

// Not const, like the figure handlers, because a wrong key changes the limiter.
void AdminApi::Days(const Request& request, Response& response) {
  if (!Admitted(request, response)) return;
  const auto stored = _dashboard.StoredDays();
  ReplyJson(response, 200,
            stored ? json{{"first", DayText(stored->from)}, {"last", DayText(stored->to)}}
                   : json{{"first", nullptr}, {"last", nullptr}});
}

void AdminApi::Funnel(const Request& request, Response& response) { Answer(&Dashboard::Funnel, request, response); }
void AdminApi::Retention(const Request& request, Response& response) { Answer(&Dashboard::Retention, request, response); }
void AdminApi::Loading(const Request& request, Response& response) { Answer(&Dashboard::Loading, request, response); }
void AdminApi::Economy(const Request& request, Response& response) { Answer(&Dashboard::Economy, request, response); }
void AdminApi::Claims(const Request& request, Response& response) { Answer(&Dashboard::Claims, request, response); }

// With no events stored the range defaults to the server's today.
void AdminApi::Answer(Figure figure, const Request& request, Response& response) {
  if (!Admitted(request, response)) return;
  // Whole days since the Unix epoch, in UTC: 1,700,000,000 s / 86,400 gives day 19,675, the
  // remainder dropped.
  const std::int64_t today = _clock.NowSeconds() / SecondsPerDay;
  const DayRange stored = _dashboard.StoredDays().value_or(DayRange{today, today});
  const auto from = DayParameter(request, "from", stored.from, response);
  // DayParameter has already answered 400 here; going on would write a second answer over it.
  if (!from) return;
  const auto to = DayParameter(request, "to", stored.to, response);
  if (!to) return;
  // Equal days pass and mean a single day. The check also covers defaults: with days 10 to 20
  // stored, a "from" of day 25 without "to" is refused, since "to" becomes 20.
  if (*to < *from) return ReplyError(response, 400, "\"to\" must not be before \"from\"");
  ReplyJson(response, 200, (_dashboard.*figure)({*from, *to}));
}

}  // namespace server
