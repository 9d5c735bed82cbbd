#pragma once
// The product-analytics client: events logged by name with their properties, queued, and sent in
// batches to the analytics service over HTTP (POST, header "X-Api-Key", body {"user_id": ...,
// "events": [{"event_type", "time", "event_properties"}, ...]}).
//
//   AnalyticsClient analytics(http, [] { return serverClock(); });
//   analytics.SetServerUrl(url);
//   analytics.EnableLogging(true);
//   analytics.TrackSessionEvents(true);     // "session_start" now, "session_end" on Flush
//   analytics.Initialize(apiKey);
//   analytics.LogEvent("level_up", {{"level", 3}, {"hero", "Ann"}});
//   analytics.SetUserId(id);                // also for the events still queued without one
//   analytics.Flush();                      // quitting: everything queued goes now
//   ... frames until analytics.IsIdle() ...
//
// Each event is stamped when it is logged, on the time source given; a source that answers the
// default DateTime does not know the time yet, and events logged then are dated back by the
// frame loop's time since, in whole seconds, once it does (nothing is sent before). A batch goes as soon as enough events
// wait, otherwise a few seconds after the oldest was logged, one batch at a time. A batch that
// fails is sent again, the same, after a pause that doubles up to a minute; nothing behind it goes
// first, so the service gets every event once and in order. The queue is bounded: beyond it the
// oldest event not on its way is dropped, with a warning. All on the main thread, from the frame
// loop of the HTTP client.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/data/DateTime.h"
#include "engine/net/Backoff.h"
#include "engine/net/HttpClient.h"
#include "engine/time/TimerHandle.h"

namespace engine {

using AnalyticsValue = std::variant<std::int64_t, std::string>;
// In the order given, which is the order they are sent in.
using AnalyticsProperties = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
  std::string eventType;
  AnalyticsProperties properties;
  std::string userId;  // the user known when it was logged, or the first one known after
  DateTime time;       // when it was logged; the default until the time source knew the time
};

class AnalyticsClient {
 public:
  static constexpr std::size_t UploadThreshold = 20;  // waiting events that send a batch at once
  static constexpr double UploadPeriod = 5.0;         // seconds an event waits at most otherwise
  static constexpr std::size_t MaxBatch = 50;         // events in one request
  static constexpr std::size_t MaxQueue = 1000;       // events kept while the service is away
  static constexpr double FirstRetryDelay = 1.0;      // seconds; doubles after each failure
  static constexpr double MaxRetryDelay = 60.0;
  static constexpr double RequestTimeout = 10.0;
  static constexpr const char* SessionStartEvent = "session_start";
  static constexpr const char* SessionEndEvent = "session_end";

  AnalyticsClient(HttpClient& http, std::function<DateTime()> now);
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  // The events endpoint, a whole address.
  void SetServerUrl(std::string url);
  // Each event logged and each batch sent go to the developer log too; failures always do.
  void EnableLogging(bool on);
  void TrackSessionEvents(bool on);
  // Nothing is sent before; events logged before wait for it.
  void Initialize(std::string apiKey);
  void SetUserId(std::string userId);

  void LogEvent(std::string eventType, AnalyticsProperties properties = {});
  // Sends everything queued, batch after batch, without waiting for the count or the period; once
  // called, later events go at once too.
  void Flush();

  // Nothing queued or on its way: every event logged has reached the service (or was dropped).
  bool IsIdle() const { return queue_.empty(); }
  // The events the service has not taken yet, oldest first.
  std::vector<AnalyticsEvent> Events() const;

 private:
  struct Queued {
    AnalyticsEvent event;
    double loggedAt = 0;  // the loop's time
  };

  std::size_t Waiting() const { return queue_.size() - sending_; }
  void DropBeyondBound();
  void ScheduleUpload();
  void Upload();
  // False while the time source does not know the time and an event still waits for its date.
  bool DateEarlyEvents();
  std::string BatchBody() const;
  void Send();
  void OnAnswer(const HttpResponse& answer);

  HttpClient& http_;
  std::function<DateTime()> now_;
  std::string url_;
  std::string apiKey_;
  std::string userId_;
  bool logging_ = false;
  bool sessionEvents_ = false;
  bool initialized_ = false;
  bool flushing_ = false;
  bool sessionEnded_ = false;
  std::deque<Queued> queue_;
  std::size_t sending_ = 0;  // the first events of the queue: the batch on its way
  std::string body_;         // that batch, the same on every try
  Backoff retryDelay_{FirstRetryDelay, MaxRetryDelay};
  HttpCall call_;
  TimerHandle soon_;      // the next frame: enough events wait, or a flush
  TimerHandle periodic_;  // a few seconds after the oldest waiting event
  TimerHandle retry_;
};

}  // namespace engine
