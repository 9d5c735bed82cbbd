#include "server/AnalyticsApi.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/Crypto.h"
#include "server/Http.h"

namespace server {
namespace {

constexpr std::size_t MaxUserIdLength = 256;

// Members keep the order they were sent in, so an event is stored as the client wrote it.
using Json = nlohmann::ordered_json;

// One event as received, when it has the shape the service takes.
std::optional<AnalyticsEvent> ReadEvent(const Json& event, const std::string& userId, UnixSeconds now) {
  if (!event.is_object()) return std::nullopt;
  const auto type = ShortText(event, "event_type");
  const auto time = event.find("time");
  const auto properties = event.find("event_properties");
  if (!type || (time != event.end() && !time->is_string()) ||
      (properties != event.end() && !properties->is_object())) {
    return std::nullopt;
  }
  return AnalyticsEvent{userId, *type, event.dump(), now};
}

struct Batch {
  std::string userId;
  std::vector<AnalyticsEvent> events;
};

// Every event of the batch, or none when any part is malformed. The user id may be empty: events
// can come before the player has signed in.
std::optional<Batch> ReadBatch(std::string_view body, UnixSeconds now) {
  const auto batch = ParseObjectBody<Json>(body);
  if (!batch) return std::nullopt;
  const auto userId = batch->find("user_id");
  const auto events = batch->find("events");
  if (userId == batch->end() || !userId->is_string() || userId->get_ref<const std::string&>().size() > MaxUserIdLength ||
      events == batch->end() || !events->is_array()) {
    return std::nullopt;
  }
  Batch read{userId->get<std::string>(), {}};
  for (const auto& event : *events) {
    auto one = ReadEvent(event, read.userId, now);
    if (!one) return std::nullopt;
    read.events.push_back(std::move(*one));
  }
  return read;
}

}  // namespace

AnalyticsApi::AnalyticsApi(Store& store, const ServerClock& clock, std::string apiKeyHash, RequestLimit& limit,
                           std::size_t maxEvents)
    : _store(store), _clock(clock), _apiKeyHash(std::move(apiKeyHash)), _limit(limit), _maxEvents(maxEvents) {}

void AnalyticsApi::Events(const Request& request, const std::string& body, Response& response) {
  if (!SecretMatches(request.HeaderValue("X-Api-Key"), _apiKeyHash)) {
    return ReplyError(response, 401, "unknown api key");
  }
  if (!_limit.AdmitAddress(request, response)) return;
  if (TakeRefusal()) return ReplyError(response, 503, "refused by the developer switch: try again");
  const auto batch = ReadBatch(body, _clock.NowSeconds());
  if (!batch) {
    return ReplyError(response, 400,
                      "expected {\"user_id\": \"...\", \"events\": [{\"event_type\": \"...\", ...}, ...]}");
  }
  if (batch->events.size() > _maxEvents) {
    return ReplyError(response, 413, "a batch holds at most " + std::to_string(_maxEvents) + " events");
  }
  // Events from before sign-in have no player to count them under; their address still does.
  if (!batch->userId.empty() && !_limit.AdmitSender(batch->userId, response)) return;
  _store.AddAnalyticsEvents(batch->events);
  ReplyJson(response, 200, {{"accepted", batch->events.size()}});
}

void AnalyticsApi::RefuseNext(int batches) { _refusals = batches; }

bool AnalyticsApi::TakeRefusal() {
  int left = _refusals.load();
  while (left > 0 && !_refusals.compare_exchange_weak(left, left - 1)) {
  }
  return left > 0;
}

}  // namespace server
