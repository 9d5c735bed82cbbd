/*
 * Keeps all events in one queue whose first sending_ entries are the batch on its way and whose
 * rest wait. Logging appends to the back and picks a timer; Upload dates the events, cuts a batch
 * from the front and fixes its body, and Send posts it. The answer either removes the batch and
 * schedules the next, or posts the same body again after a pause. sending_ stays above zero
 * through those pauses, which is what holds back a second batch.
 */
#include "engine/platform/AnalyticsClient.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Members in the order written: the properties go out as they were given.
using Json = nlohmann::ordered_json;

Json PropertiesJson(const AnalyticsProperties& properties) {
  Json object = Json::object();
  for (const auto& [name, value] : properties) {
    // A name given twice keeps its first place and takes the last value. Starting from an empty
    // object makes no properties go out as {} rather than null.
    std::visit([&object, &name](const auto& v) { object[name] = v; }, value);
  }
  return object;
}

// Text that is not UTF-8 goes out with replacement characters rather than not at all.
std::string Text(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string Why(const HttpResponse& answer) {
  return answer.error.empty() ? "status " + std::to_string(answer.status) : answer.error;
}

}  // namespace

AnalyticsClient::AnalyticsClient(HttpClient& http, std::function<DateTime()> now)
    : http_(http), now_(std::move(now)) {}

void AnalyticsClient::SetServerUrl(std::string url) { url_ = std::move(url); }

void AnalyticsClient::EnableLogging(bool on) { logging_ = on; }

void AnalyticsClient::TrackSessionEvents(bool on) { sessionEvents_ = on; }

void AnalyticsClient::Initialize(std::string apiKey) {
  apiKey_ = std::move(apiKey);
  initialized_ = true;
  // Events logged before this call are already in the queue, so they go out ahead of the session
  // start.
  if (sessionEvents_) LogEvent(SessionStartEvent);
  // Needed even without session events: ScheduleUpload returned at once for events logged earlier,
  // so no timer runs for them yet.
  ScheduleUpload();
}

void AnalyticsClient::SetUserId(std::string userId) {
  userId_ = std::move(userId);
  // The batch on its way keeps the user it went with.
  for (auto waiting = queue_.begin() + static_cast<std::ptrdiff_t>(sending_); waiting != queue_.end(); ++waiting) {
    if (waiting->event.userId.empty()) waiting->event.userId = userId_;
  }
}

void AnalyticsClient::LogEvent(std::string eventType, AnalyticsProperties properties) {
  // Written before the push below, which moves both arguments away.
  if (logging_) Log::Info("Analytics event: " + eventType + " " + Text(PropertiesJson(properties)));
  queue_.push_back({{std::move(eventType), std::move(properties), userId_, now_()}, http_.Loop().Time()});
  DropBeyondBound();
  ScheduleUpload();
}

void AnalyticsClient::Flush() {
  if (initialized_ && sessionEvents_ && !sessionEnded_) {
    // Set before logging, so a second Flush adds no second session end.
    sessionEnded_ = true;
    LogEvent(SessionEndEvent);
  }
  // Never cleared. If a batch is on its way, Upload returns at once, and this flag makes OnAnswer
  // schedule the next batch without the period.
  flushing_ = true;
  Upload();
}

std::vector<AnalyticsEvent> AnalyticsClient::Events() const {
  std::vector<AnalyticsEvent> events;
  for (const Queued& queued : queue_) events.push_back(queued.event);
  return events;
}

void AnalyticsClient::DropBeyondBound() {
  while (queue_.size() > MaxQueue) {
    // Skips the batch on its way: with 1001 events and 50 being sent, the one at index 50 goes. A
    // batch holds at most 50, so a waiting event is there to drop.
    const auto oldest = queue_.begin() + static_cast<std::ptrdiff_t>(sending_);
    Log::Warning("Analytics: more than " + std::to_string(MaxQueue) + " events wait; dropped the oldest, " +
                 oldest->event.eventType);
    queue_.erase(oldest);
  }
}

// While a batch is on its way, its answer schedules the next.
void AnalyticsClient::ScheduleUpload() {
  if (!initialized_ || sending_ > 0 || queue_.empty()) return;
  if (flushing_ || Waiting() >= UploadThreshold) {
    if (!soon_.Active()) soon_ = http_.Loop().After(0, [this] { Upload(); });
  } else if (!periodic_.Active()) {
    // A running timer is left alone; restarting it for each event would keep pushing the upload
    // back.
    periodic_ = http_.Loop().After(UploadPeriod, [this] { Upload(); });
  }
}

void AnalyticsClient::Upload() {
  if (!initialized_ || sending_ > 0 || queue_.empty()) return;
  if (!DateEarlyEvents()) {
    periodic_ = http_.Loop().After(UploadPeriod, [this] { Upload(); });
    return;
  }
  soon_.Cancel();
  periodic_.Cancel();
  // One batch has one user: it ends where the user changes.
  const std::string& user = queue_.front().event.userId;
  const auto last = queue_.begin() + static_cast<std::ptrdiff_t>(std::min(queue_.size(), MaxBatch));
  // With 30 events of one user followed by 90 of another, the batch is the first 30. The front
  // event matches itself, so a batch is never empty.
  const auto end = std::find_if(queue_.begin(), last, [&user](const Queued& queued) { return queued.event.userId != user; });
  sending_ = static_cast<std::size_t>(end - queue_.begin());
  // Made after sending_ is set, since BatchBody reads it, and once per batch, so retries post the
  // same text.
  body_ = BatchBody();
  Send();
}

bool AnalyticsClient::DateEarlyEvents() {
  const bool undated = std::ranges::any_of(queue_, [](const Queued& queued) { return queued.event.time.IsDefault(); });
  if (!undated) return true;
  const DateTime now = now_();
  if (now.IsDefault()) return false;
  // Whole seconds back: the stamps are whole seconds too.
  const double loopNow = http_.Loop().Time();
  for (Queued& queued : queue_) {
    // An event logged at loop time 3.2 and dated at 10.9 is 7.7 seconds old, so it gets the
    // current time less 8 seconds.
    if (queued.event.time.IsDefault()) queued.event.time = now.AddSeconds(-std::round(loopNow - queued.loggedAt));
  }
  return true;
}

std::string AnalyticsClient::BatchBody() const {
  Json events = Json::array();
  for (std::size_t i = 0; i < sending_; ++i) {
    const AnalyticsEvent& event = queue_[i].event;
    events.push_back(Json{{"event_type", event.eventType},
                          {"time", event.time.ToString()},
                          {"event_properties", PropertiesJson(event.properties)}});
  }
  // The front event's user stands for the whole batch because Upload ends it where the user
  // changes.
  return Text(Json{{"user_id", queue_.front().event.userId}, {"events", std::move(events)}});
}

void AnalyticsClient::Send() {
  HttpRequest request{.method = "POST",
                      .url = url_,
                      .headers = {{"Content-Type", "application/json"}, {"X-Api-Key", apiKey_}},
                      .body = body_,
                      .timeoutSeconds = RequestTimeout};
  call_ = http_.Send(std::move(request), [this](const HttpResponse& answer) { OnAnswer(answer); });
}

void AnalyticsClient::OnAnswer(const HttpResponse& answer) {
  if (!answer.Succeeded()) {
    const double delay = retryDelay_.Next();
    Log::Warning("Analytics: a batch of " + std::to_string(sending_) + " events was not taken (" +
                 Why(answer) + "); sending it again in " + std::to_string(static_cast<int>(delay)) + " s");
    // Calls Send, not Upload, which would return at once while sending_ is above zero.
    retry_ = http_.Loop().After(delay, [this] { Send(); });
    return;
  }
  if (logging_) Log::Info("Analytics: " + std::to_string(sending_) + " events sent");
  // The first sending_ entries are still the ones sent: new events join at the back and drops
  // happen behind the batch.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(sending_));
  // Must be zero before ScheduleUpload, which otherwise does nothing.
  sending_ = 0;
  retryDelay_.Reset();
  ScheduleUpload();
}

}  // namespace engine
