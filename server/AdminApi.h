#pragma once
// The analytics dashboard: its page under /admin/ and the figures under /admin/v1/, for the
// studio's own machine (or the addresses it names) and the holder of the admin key.
//
// Only allowed clients are answered at all (others get 404, as if there were no dashboard): the
// loopback addresses and `allowedClients`, the client counted as server/ClientAddress.h says. The
// page and its scripts carry no data and need no key; the figures need "Authorization: Bearer
// <admin key>" (401 with "WWW-Authenticate: Bearer" otherwise). A client that sends too many wrong
// keys gets 429 for a while, whatever key it sends.

#include <string>
#include <vector>

#include "server/Dashboard.h"
#include "server/RateLimiter.h"
#include "server/ServerClock.h"
#include "server/http/Message.h"

namespace server {

struct AdminAccess {
  std::string key;                          // never empty: without a key there is no dashboard
  std::vector<std::string> allowedClients;  // besides loopback; any spelling of an IP address
  std::vector<std::string> trustedProxies;  // as for the rate limits
  int wrongKeysPerMinute = 10;              // per client address, bursts of as many
};

class AdminApi {
 public:
  // `chartScript` is the chart library's text; empty when it is not installed (the page then shows
  // tables only). Throws std::invalid_argument for an address that is not an IP address.
  AdminApi(const Dashboard& dashboard, const ServerClock& clock, AdminAccess access, std::string chartScript);

  // GET /admin/, /admin/dashboard.js and /admin/chart.js.
  void Page(const Request& request, Response& response) const;
  void PageScript(const Request& request, Response& response) const;
  void ChartScript(const Request& request, Response& response) const;

  // GET /admin/v1/days: the first and last day of the stored events, or nulls.
  void Days(const Request& request, Response& response);
  // GET /admin/v1/funnel, retention, loading, economy, claims: "from" and "to" ("yyyy-MM-dd", UTC),
  // each by default the first or the last stored day.
  void Funnel(const Request& request, Response& response);
  void Retention(const Request& request, Response& response);
  void Loading(const Request& request, Response& response);
  void Economy(const Request& request, Response& response);
  void Claims(const Request& request, Response& response);

 private:
  using Figure = nlohmann::json (Dashboard::*)(DayRange) const;

  bool Allowed(const Request& request, Response& response) const;
  bool Admitted(const Request& request, Response& response);
  void Answer(Figure figure, const Request& request, Response& response);

  const Dashboard& _dashboard;
  const ServerClock& _clock;
  const std::string _keyHash;
  const std::vector<std::string> _allowedClients;  // canonical forms
  const std::vector<std::string> _trustedProxies;  // canonical forms
  RateLimiter _wrongKeys;
  const std::string _chartScript;
};

}  // namespace server
