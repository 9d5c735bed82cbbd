#pragma once
// The analytics service's stand-in: keeps every event it is sent.

#include <httplib.h>

#include <string>

#include "server/ServerClock.h"
#include "server/store/Store.h"

namespace server {

class AnalyticsApi {
 public:
  AnalyticsApi(Store& store, const ServerClock& clock, std::string apiKeyHash);

  // POST /v1/analytics/events, with "X-Api-Key". A batch is stored whole or not at all.
  void Events(const httplib::Request& request, const std::string& body, httplib::Response& response) const;

 private:
  Store& _store;
  const ServerClock& _clock;
  std::string _apiKeyHash;
};

}  // namespace server
