#pragma once
// The analytics service's stand-in: keeps every event it is sent.

#include <atomic>
#include <cstddef>
#include <string>

#include "server/RequestLimit.h"
#include "server/ServerClock.h"
#include "server/http/Message.h"
#include "server/store/Store.h"

namespace server {

class AnalyticsApi {
 public:
  // `limit` holds batches per client address and per player; a batch holds at most `maxEvents`.
  AnalyticsApi(Store& store, const ServerClock& clock, std::string apiKeyHash, RequestLimit& limit,
               std::size_t maxEvents);

  // POST /v1/analytics/events, with "X-Api-Key". A batch is stored whole or not at all.
  void Events(const Request& request, const std::string& body, Response& response);

  // The next `batches` batches with the right key are answered 503 and stored nowhere, as when the
  // service is down: the developer switch that lets a test see its client try again.
  void RefuseNext(int batches);

 private:
  bool TakeRefusal();

  Store& _store;
  const ServerClock& _clock;
  std::string _apiKeyHash;
  RequestLimit& _limit;
  const std::size_t _maxEvents;
  std::atomic<int> _refusals{0};  // request threads take them while an admin call sets them
};

}  // namespace server
