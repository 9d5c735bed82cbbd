// The analytics client against a scripted analytics service: batches by count and by time, in
// order, retried the same after a failure, a bounded queue, users and dates filled in late.
#include "engine/platform/AnalyticsClient.h"

#include <gmock/gmock.h>

#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tests/engine/net/TestResponder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

constexpr const char* Key = "0123456789abcdef0123456789abcdef";

struct Batch {
  std::string apiKey;
  std::string body;
  Json json;
};

// POST /events: takes batches, or refuses the next ones with 503 when told to.
class FakeAnalyticsService {
 public:
  std::string Url() const { return responder_.Url("/events"); }

  // Every batch that came, the refused ones too.
  std::vector<Batch> Received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  // The event types the service took, in order.
  std::vector<std::string> Taken() const {
    std::lock_guard lock(mutex_);
    return taken_;
  }
  void Refuse(int batches) {
    std::lock_guard lock(mutex_);
    refusals_ = batches;
  }

 private:
  void Take(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    received_.push_back({request.get_header_value("X-Api-Key"), request.body, Json::parse(request.body)});
    if (refusals_ > 0) {
      --refusals_;
      response.status = 503;
      return;
    }
    for (const auto& event : received_.back().json["events"]) taken_.push_back(event["event_type"]);
    response.set_content(R"({"accepted": 1})", "application/json");
  }

  mutable std::mutex mutex_;
  std::vector<Batch> received_;
  std::vector<std::string> taken_;
  int refusals_ = 0;
  TestResponder responder_{[this](httplib::Server& server) {
    server.Post("/events", [this](const httplib::Request& request, httplib::Response& response) { Take(request, response); });
  }};
};

std::vector<std::string> Numbered(const std::string& prefix, int from, int to) {
  std::vector<std::string> names;
  for (int i = from; i <= to; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

class AnalyticsClientTest : public NetFixture {
 protected:
  void Start(const std::string& url) {
    client.SetServerUrl(url);
    client.Initialize(Key);
  }
  void Start() { Start(service.Url()); }

  void Log(int count, const std::string& prefix = "e") {
    for (const auto& name : Numbered(prefix, 1, count)) client.LogEvent(name);
  }

  // The server's clock as the game keeps it: unknown until `clockStart`, then whole seconds
  // ticking with the loop.
  DateTime Now() const {
    if (!clockStart) return {};
    return clockStart->AddSeconds(std::floor(loop.Time() - clockKnownAt + 1e-6));
  }
  void ClockIsKnown(DateTime at) {
    clockStart = at;
    clockKnownAt = loop.Time();
  }

  static DateTime At(double seconds) { return DateTime(2026, 12, 25, 10, 0, 0).AddSeconds(seconds); }

  FakeAnalyticsService service;
  std::optional<DateTime> clockStart = At(0);
  double clockKnownAt = 0;
  AnalyticsClient client{http, [this] { return Now(); }};
};

// One batch: the key, the user, the events in order, each stamped when it was logged, its
// properties in the order given.
TEST_F(AnalyticsClientTest, ABatchCarriesTheEventsInOrderWithTheirPropertiesAsGiven) {
  Start();
  client.SetUserId("player-7");
  client.LogEvent("tutorial_step_complete", {{"step_id", 3}, {"loading_time ", 12}});
  loop.Advance(2.5);
  client.LogEvent("exit_app", {{"screen_name", "Main"}, {"time_since_stage_start", std::int64_t{1} << 40}});
  client.LogEvent("ping");
  loop.Advance(AnalyticsClient::UploadPeriod);

  const auto batches = service.Received();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].apiKey, Key);
  EXPECT_EQ(batches[0].body,
            R"({"user_id":"player-7","events":[)"
            R"({"event_type":"tutorial_step_complete","time":"2026-12-25 10:00:00","event_properties":{"step_id":3,"loading_time ":12}},)"
            R"({"event_type":"exit_app","time":"2026-12-25 10:00:02","event_properties":{"screen_name":"Main","time_since_stage_start":1099511627776}},)"
            R"({"event_type":"ping","time":"2026-12-25 10:00:02","event_properties":{}}]})");
  EXPECT_TRUE(client.IsIdle());
}

// Fewer events than the threshold wait out the period after the oldest; the threshold sends at
// once, on the next frame; a batch holds at most MaxBatch, and what is left over waits again.
TEST_F(AnalyticsClientTest, ABatchGoesWhenEnoughWaitOtherwiseAFewSecondsAfterTheOldest) {
  Start();
  Log(AnalyticsClient::UploadThreshold - 1);
  loop.Advance(AnalyticsClient::UploadPeriod - 0.1);
  EXPECT_TRUE(service.Received().empty());
  loop.Advance(0.2);
  ASSERT_EQ(service.Received().size(), 1u);
  EXPECT_EQ(service.Taken().size(), AnalyticsClient::UploadThreshold - 1);

  Log(AnalyticsClient::UploadThreshold, "f");
  EXPECT_EQ(service.Received().size(), 1u) << "sent from inside LogEvent";
  loop.RunFrame();
  loop.RunFrame();
  ASSERT_EQ(service.Received().size(), 2u);
  EXPECT_EQ(service.Received()[1].json["events"].size(), AnalyticsClient::UploadThreshold);

  Log(AnalyticsClient::MaxBatch + 5, "g");
  loop.Advance(0.1);
  EXPECT_EQ(service.Received().size(), 3u) << "the five left over wait like any few";
  loop.Advance(AnalyticsClient::UploadPeriod);
  const auto batches = service.Received();
  ASSERT_EQ(batches.size(), 4u);
  EXPECT_EQ(batches[2].json["events"].size(), AnalyticsClient::MaxBatch);
  EXPECT_EQ(batches[3].json["events"].size(), 5u);
  EXPECT_TRUE(client.IsIdle());
}

// A refused batch goes again, byte for byte, after pauses of 1 and 2 s; what was logged meanwhile
// waits behind it, so the service takes every event once and in order.
TEST_F(AnalyticsClientTest, ARefusedBatchIsSentAgainTheSameAndNothingOvertakesIt) {
  Start();
  service.Refuse(2);
  Log(3);
  loop.Advance(AnalyticsClient::UploadPeriod + 0.1);
  ASSERT_EQ(service.Received().size(), 1u);
  EXPECT_FALSE(client.IsIdle());
  Log(AnalyticsClient::UploadThreshold, "late");  // enough for a batch of their own, but not before
  loop.Advance(AnalyticsClient::FirstRetryDelay - 0.5);
  EXPECT_EQ(service.Received().size(), 1u);
  loop.Advance(0.6);
  EXPECT_EQ(service.Received().size(), 2u);
  loop.Advance(2 * AnalyticsClient::FirstRetryDelay - 0.5);
  EXPECT_EQ(service.Received().size(), 2u);
  loop.Advance(0.6);

  const auto batches = service.Received();
  ASSERT_EQ(batches.size(), 4u);
  EXPECT_EQ(batches[1].body, batches[0].body);
  EXPECT_EQ(batches[2].body, batches[0].body);
  std::vector<std::string> expected = Numbered("e", 1, 3);
  const auto late = Numbered("late", 1, AnalyticsClient::UploadThreshold);
  expected.insert(expected.end(), late.begin(), late.end());
  EXPECT_THAT(service.Taken(), ElementsAreArray(expected));
  EXPECT_TRUE(client.IsIdle());
}

// With the service away for good the pause doubles up to a minute and the events stay.
TEST_F(AnalyticsClientTest, WhileTheServiceIsAwayThePauseDoublesUpToAMinute) {
  const LogCapture log;
  Start(ClosedPortUrl("/events"));
  Log(2);
  loop.FastForward(AnalyticsClient::UploadPeriod + 1 + 2 + 4 + 8 + 16 + 32 + 60 + 60 + 0.5);

  std::vector<std::string> pauses;
  for (const std::string& line : log.Texts()) {
    if (line.find("was not taken") != std::string::npos) pauses.push_back(line.substr(line.rfind(" in ") + 4));
  }
  EXPECT_THAT(pauses, ElementsAre("1 s", "2 s", "4 s", "8 s", "16 s", "32 s", "60 s", "60 s", "60 s"));
  EXPECT_EQ(client.Events().size(), 2u);
  EXPECT_FALSE(client.IsIdle());
}

// Beyond the bound the oldest waiting events go, each with a warning; the batch on its way stays.
TEST_F(AnalyticsClientTest, BeyondTheBoundTheOldestWaitingEventsAreDropped) {
  Start();
  service.Refuse(1);
  Log(2, "sent");
  loop.Advance(AnalyticsClient::UploadPeriod + 0.1);  // refused: both wait for the next try
  const LogCapture log;
  Log(static_cast<int>(AnalyticsClient::MaxQueue));

  const auto events = client.Events();
  ASSERT_EQ(events.size(), AnalyticsClient::MaxQueue);
  EXPECT_EQ(events[0].eventType, "sent1");
  EXPECT_EQ(events[1].eventType, "sent2");
  EXPECT_EQ(events[2].eventType, "e3");
  EXPECT_EQ(events.back().eventType, "e" + std::to_string(AnalyticsClient::MaxQueue));
  const auto warnings = log.Texts();
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_THAT(warnings[0], HasSubstr("dropped the oldest, e1"));
  EXPECT_THAT(warnings[1], HasSubstr("dropped the oldest, e2"));

  loop.Advance(AnalyticsClient::FirstRetryDelay + 1);
  EXPECT_TRUE(client.IsIdle());
  const auto taken = service.Taken();
  ASSERT_EQ(taken.size(), AnalyticsClient::MaxQueue);
  EXPECT_EQ(taken[0], "sent1");
  EXPECT_EQ(taken[2], "e3");
}

// Events logged before the player is known take the id once it is, unless already on their way;
// a batch never mixes users.
TEST_F(AnalyticsClientTest, TheUserIdFillsInTheEventsStillWaitingAndABatchHasOneUser) {
  Start();
  service.Refuse(1);
  Log(2, "before");
  loop.Advance(AnalyticsClient::UploadPeriod + 0.1);  // on its way without a user, refused
  client.LogEvent("waiting");
  client.SetUserId("ann");
  client.LogEvent("signed_in");
  client.SetUserId("bob");
  client.LogEvent("other");
  client.Flush();
  loop.Advance(AnalyticsClient::FirstRetryDelay + 0.5);

  std::vector<std::pair<std::string, std::vector<std::string>>> taken;
  for (const Batch& batch : service.Received()) {
    std::vector<std::string> types;
    for (const auto& event : batch.json["events"]) types.push_back(event["event_type"]);
    taken.emplace_back(batch.json["user_id"], types);
  }
  using Users = std::vector<std::pair<std::string, std::vector<std::string>>>;
  EXPECT_EQ(taken, (Users{{"", {"before1", "before2"}},
                          {"", {"before1", "before2"}},
                          {"ann", {"waiting", "signed_in"}},
                          {"bob", {"other"}}}));
}

// Before the time source knows the time nothing goes; then the early events are dated back by
// the loop's time since they were logged.
TEST_F(AnalyticsClientTest, EventsLoggedBeforeTheClockIsKnownAreDatedBackOnceItIs) {
  clockStart.reset();
  Start();
  client.LogEvent("first");
  loop.Advance(3);
  client.LogEvent("second");
  loop.Advance(AnalyticsClient::UploadPeriod * 2);
  EXPECT_TRUE(service.Received().empty());

  ClockIsKnown(At(100));
  client.LogEvent("third");
  loop.Advance(AnalyticsClient::UploadPeriod + 0.1);
  const auto batches = service.Received();
  ASSERT_EQ(batches.size(), 1u);
  std::vector<std::string> times;
  for (const auto& event : batches[0].json["events"]) times.push_back(event["time"]);
  // "first" was logged 13 s and "second" 10 s before the clock said 10:01:40.
  EXPECT_THAT(times, ElementsAre("2026-12-25 10:01:27", "2026-12-25 10:01:30", "2026-12-25 10:01:40"));
}

// Nothing goes before Initialize; the events logged before then wait for it.
TEST_F(AnalyticsClientTest, NothingIsSentBeforeInitialize) {
  client.SetServerUrl(service.Url());
  Log(AnalyticsClient::UploadThreshold + 1);
  loop.Advance(AnalyticsClient::UploadPeriod * 2);
  EXPECT_TRUE(service.Received().empty());
  client.Initialize(Key);
  loop.Advance(0.1);
  EXPECT_EQ(service.Taken().size(), AnalyticsClient::UploadThreshold + 1);
}

// A flush sends everything now, batch after batch, ending the session; what comes after goes at
// once too.
TEST_F(AnalyticsClientTest, AFlushSendsEverythingAtOnceAndEndsTheSessionOnce) {
  client.TrackSessionEvents(true);
  Start();
  Log(AnalyticsClient::MaxBatch + 3);
  client.Flush();
  client.Flush();
  EXPECT_FALSE(client.IsIdle());
  loop.RunFrame();
  loop.RunFrame();
  loop.RunFrame();
  EXPECT_TRUE(client.IsIdle());
  client.LogEvent("after");
  loop.RunFrame();
  loop.RunFrame();
  EXPECT_TRUE(client.IsIdle());

  const auto taken = service.Taken();
  ASSERT_EQ(taken.size(), AnalyticsClient::MaxBatch + 6);
  EXPECT_EQ(taken.front(), AnalyticsClient::SessionStartEvent);
  EXPECT_EQ(taken[1], "e1");
  EXPECT_EQ(taken[taken.size() - 2], AnalyticsClient::SessionEndEvent);
  EXPECT_EQ(taken.back(), "after");
  EXPECT_EQ(service.Received().size(), 3u);
}

// Logging on writes each event and each batch to the developer log; off, only failures go there.
TEST_F(AnalyticsClientTest, LoggingWritesEventsAndBatches) {
  Start();
  {
    const LogCapture quiet;
    client.LogEvent("quiet");
    client.Flush();
    loop.RunFrame();
    EXPECT_TRUE(quiet.Texts().empty());
  }
  const LogCapture log;
  client.EnableLogging(true);
  client.LogEvent("roulette_start", {{"multiplier", 2}, {"source", "hub"}});
  loop.RunFrame();
  EXPECT_THAT(log.Texts(), ElementsAre(R"(Analytics event: roulette_start {"multiplier":2,"source":"hub"})",
                                       "Analytics: 1 events sent"));
}

}  // namespace
}  // namespace engine
