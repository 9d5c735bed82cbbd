/*
 * Drives a real DataTimeLoader against scripted answers of the time endpoint and checks its
 * outcome messages on the bus, its log lines and the process-wide clock behind
 * DataTimeLoader::CurrentTime(). A test scripts the answer first, starts the loader, then runs
 * frames until an outcome arrives. The clock takes one tick together with the answer, so each
 * expected time is at least a second past the scripted one. A failed request is retried after two
 * seconds, an unusable body is not, and a focus change starts a new fetch.
 */
#include "game/core/DataTimeLoader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/startup/ScreensListener.h"
#include "game/core/StartupMessages.h"
#include "tests/game/link/LinkTest.h"

namespace {

using engine::DateTime;

class DataTimeLoaderTest : public LinkTest {
 protected:
  DataTimeLoaderTest() {
    _subscription = bus.Subscribe<DateTimeLoaderMessage>(
        [this](const DateTimeLoaderMessage& m) { outcomes.push_back(m.isSucces); });
  }

  void AnswerTime(const std::string& body) { server.Reply("GET", "/v1/time", {200, body}); }
  int Fetches() const { return server.Count("GET", "/v1/time"); }

  std::vector<bool> outcomes;  // isSucces of every DateTimeLoaderMessage, in order

 private:
  // Declared after outcomes, so it is destroyed before the vector its callback writes to; the bus
  // belongs to the base fixture and outlives both.
  engine::Subscription _subscription;
};

TEST_F(DataTimeLoaderTest, ServerTimeIsTakenAndTicksAtOnceAndEverySecond) {
  // Both fields are present, but utc_now is the one that counts: the Missing case below sends the
  // same now alone and gets no time.
  AnswerTime(R"({"now": "2024-01-31T23:59:59Z", "utc_now": "2024-01-31 23:59:59"})");
  DataTimeLoader loader(bus, loop, http, address);
  loader.Start();
  ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));

  EXPECT_EQ(outcomes, std::vector<bool>{true});
  // The log shows the time as received, while the clock has already moved on by one second, here
  // across the end of a month.
  EXPECT_TRUE(log.Contains("Текущее время: 31.01.2024 23:59:59"));
  // The first tick comes with the answer itself.
  EXPECT_EQ(DataTimeLoader::CurrentTime(), DateTime(2024, 2, 1, 0, 0, 0));

  // Only whole seconds count: ticks at 1, 2 and 3 seconds take 00:00:00 to 00:00:03, and the
  // remaining half second adds nothing.
  loop.Advance(3.5);
  EXPECT_EQ(DataTimeLoader::CurrentTime(), DateTime(2024, 2, 1, 0, 0, 3));
}

struct UnusableTime {
  const char* name;
  const char* body;
  const char* warning;
};
void PrintTo(const UnusableTime& c, std::ostream* os) { *os << c.name; }

class DataTimeLoaderUnusableTest : public DataTimeLoaderTest, public ::testing::WithParamInterface<UnusableTime> {};

TEST_P(DataTimeLoaderUnusableTest, IsReportedAndNotRetried) {
  AnswerTime(GetParam().body);
  DataTimeLoader loader(bus, loop, http, address);
  loader.Start();
  ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
  // Ten seconds is five times the retry delay of a failed request, so a single fetch shows that a
  // bad body under status 200 starts no retry.
  loop.Advance(10);

  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains(GetParam().warning));
  EXPECT_EQ(Fetches(), 1);
  EXPECT_TRUE(DataTimeLoader::CurrentTime().IsDefault());
}

constexpr const char* kNotConvertible = "Невозможно конвертировать строку в DateTime.";
constexpr const char* kNoTime = "Время не получено.";

// The text must have the exact form 2024-01-31 23:59:59 and name a real day, so 29 February 2023
// fails to convert. An empty text, null, a missing field, a number or a body that is not JSON
// counts as no time received and gets the other warning.
INSTANTIATE_TEST_SUITE_P(
    Answers, DataTimeLoaderUnusableTest,
    ::testing::Values(UnusableTime{"LetterT", R"({"utc_now": "2024-01-31T23:59:59"})", kNotConvertible},
                      UnusableTime{"TrailingZone", R"({"utc_now": "2024-01-31 23:59:59Z"})", kNotConvertible},
                      UnusableTime{"SingleDigitMonth", R"({"utc_now": "2024-1-31 23:59:59"})", kNotConvertible},
                      UnusableTime{"NoSuchDay", R"({"utc_now": "2023-02-29 12:00:00"})", kNotConvertible},
                      UnusableTime{"Empty", R"({"utc_now": ""})", kNoTime},
                      UnusableTime{"Null", R"({"utc_now": null})", kNoTime},
                      UnusableTime{"Missing", R"({"now": "2024-01-31T23:59:59Z"})", kNoTime},
                      UnusableTime{"NotText", R"({"utc_now": 1706745599})", kNoTime},
                      UnusableTime{"NotJson", "<html>gateway</html>", kNoTime}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataTimeLoaderTest, FailedRequestIsRetriedTwoSecondsLater) {
  server.ReplyInTurn("GET", "/v1/time",
                     {{503, R"({"error": "busy"})"}, {200, R"({"utc_now": "2024-06-01 10:00:00"})"}});
  DataTimeLoader loader(bus, loop, http, address);
  loader.Start();
  ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));
  EXPECT_TRUE(log.Contains("Ошибка при получении данных: HTTP/1.1 503 Service Unavailable"));

  // Just short of the two-second delay there is still one fetch; the half-second window that
  // follows spans the moment of the retry.
  loop.Advance(1.9);
  EXPECT_EQ(Fetches(), 1);
  ASSERT_TRUE(RunUntil([&] { return outcomes.size() == 2; }, 0.5));
  EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));
  EXPECT_EQ(DataTimeLoader::CurrentTime(), DateTime(2024, 6, 1, 10, 0, 1));
}

TEST_F(DataTimeLoaderTest, UnreachableServerIsTriedEveryTwoSeconds) {
  DataTimeLoader loader(bus, loop, http, ServerAddress{"http://127.0.0.1:1"});
  loader.Start();
  // The next try would come at 8 seconds, so stopping at 7 keeps the count of four away from a
  // boundary.
  loop.Advance(7);

  EXPECT_EQ(outcomes, (std::vector<bool>{false, false, false, false}));  // at 0, 2, 4 and 6 seconds
  EXPECT_TRUE(log.Contains("Ошибка при получении данных: "));
}

TEST_F(DataTimeLoaderTest, EachFocusChangeFetchesAgainAndOnlyTheLatestFetchRuns) {
  AnswerTime(R"({"utc_now": "2024-01-31 23:59:59"})");
  // The listener knows nothing of the loader; its focus calls reach it through the shared bus.
  ScreensListener listener(bus);
  DataTimeLoader loader(bus, loop, http, address);
  loader.Start();
  ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));

  AnswerTime(R"({"utc_now": "2024-03-10 08:00:00"})");
  listener.OnApplicationFocus(false);
  listener.OnApplicationFocus(true);
  // Losing and regaining focus each start a fetch, and the second replaces the first. That is why
  // one request is in flight and one outcome is added, not two.
  EXPECT_EQ(http.InFlight(), 1u);
  Settle();

  EXPECT_EQ(outcomes, (std::vector<bool>{true, true}));
  EXPECT_EQ(DataTimeLoader::CurrentTime(), DateTime(2024, 3, 10, 8, 0, 1));
}

TEST_F(DataTimeLoaderTest, FailedRefetchLeavesTheClockTicking) {
  AnswerTime(R"({"utc_now": "2024-01-31 23:59:59"})");
  DataTimeLoader loader(bus, loop, http, address);
  loader.Start();
  ASSERT_TRUE(RunUntil([&] { return !outcomes.empty(); }));

  server.Reply("GET", "/v1/time", {500, "{}"});
  bus.Publish(ApplicationFocusMessage{true});
  loop.Advance(3);

  // The refetch fails at once and its retry fails at 2 seconds; the next would come at 4, beyond
  // the 3 seconds run here.
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false, false}));
  // The clock stood at 00:00:00 before the refetch and gained three ticks, so a failure neither
  // resets nor pauses it.
  EXPECT_EQ(DataTimeLoader::CurrentTime(), DateTime(2024, 2, 1, 0, 0, 3));
}

}  // namespace
