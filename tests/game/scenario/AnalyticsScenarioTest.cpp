// A new player's first run, tapped through the whole tutorial to the first spin, in a whole game
// against a real server: every event the game logs reaches the server once, in order, with its
// properties in order and the player's id, although the service refuses a batch mid-run and the
// first batch of the quit's flush; the next start's events come after them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/DateTime.h"
#include "engine/log/Log.h"
#include "game/core/StartupMessages.h"
#include "tests/game/support/FirstRun.h"
#include "tests/game/support/GameHarness.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::StartsWith;
using Json = nlohmann::ordered_json;

constexpr const char* LoggedPrefix = "Analytics event: ";

// The properties that measure time: their values depend on the pace of the run.
bool IsDuration(const std::string& property) {
  return property == "loading_time" || property == "loading_time " || property == "time_since_stage_start";
}

// "name {properties}", as the client logs it.
std::string Describe(const Json& event) { return event["event_type"].get<std::string>() + " " + event["event_properties"].dump(); }

// The same with each duration written "#s": the run's shape without its pace.
std::string Shape(Json event) {
  for (auto& [name, value] : event["event_properties"].items()) {
    if (IsDuration(name)) value = "#s";
  }
  return Describe(event);
}

// What the client logged, in order, from the log lines of a run.
std::vector<std::string> Logged(const engine::LogCapture& log) {
  std::vector<std::string> logged;
  for (const std::string& line : log.Texts()) {
    if (line.starts_with(LoggedPrefix)) logged.push_back(line.substr(std::string(LoggedPrefix).size()));
  }
  return logged;
}

int Refusals(const engine::LogCapture& log) {
  int refusals = 0;
  for (const std::string& line : log.Texts()) {
    if (line.starts_with("Analytics: a batch of") && line.find("503") != std::string::npos) ++refusals;
  }
  return refusals;
}

TEST(AnalyticsScenarioTest, TheEventsOfAFirstRunReachTheServerOnceInOrderAcrossAFailedUploadAndTheQuit) {
  GameHarness harness;
  FirstRun run(harness);
  const engine::LogCapture log;
  run.BuyTheFirstGift();
  run.AnswerTheNode(1);
  harness.RefuseAnalyticsBatches(1);  // the service is down for the next batch
  run.WalkTheGallery();
  run.TapWhenShown(FirstRun::TutorialMask);  // the hub's wheel button
  run.TapWhenShown(FirstRun::TutorialMask);  // the spin
  harness.Advance(10);                       // the prize is in
  harness.RefuseAnalyticsBatches(1);         // and again for the quit's first batch
  ASSERT_TRUE(harness.Quit()) << "the save or the events were left unsent";
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  EXPECT_EQ(Refusals(log), 2);

  const auto stored = harness.StoredAnalyticsEvents();
  std::vector<Json> events;
  std::vector<std::string> described, shapes;
  for (const auto& one : stored) {
    EXPECT_EQ(one.event.userId, harness.PlayerId()) << "also for the events logged before the sign-in";
    events.push_back(Json::parse(one.event.eventJson));
    described.push_back(Describe(events.back()));
    shapes.push_back(Shape(events.back()));
  }
  // Each logged event arrived once, in the order logged.
  EXPECT_THAT(described, ElementsAreArray(Logged(log)));

  // The run as the studio reads it: its start, the loading steps (the sign-in component starts
  // before the loading routine), each tutorial step started and done with the purchases between,
  // the first spin and its prizes, the quit on the wheel screen.
  const std::vector<std::string> start = {
      R"(session_start {})",
      R"(loading_game_start {})",
      R"(loading_game_step_complete {"step_id":2})",
      R"(loading_game_step_complete {"step_id":1})",
      R"(loading_game_step_complete {"step_id":3})",
      R"(loading_game_step_complete {"step_id":4})",
      R"(loading_game_step_complete {"step_id":5,"loading_time":"#s"})",
      R"(tutorial_step_start {"step_id":1})",
      R"(tutorial_step_complete {"step_id":1,"loading_time ":"#s"})",
      R"(tutorial_step_start {"step_id":2})",
      R"(tutorial_step_complete {"step_id":2,"loading_time ":"#s"})",
      R"(tutorial_step_start {"step_id":3})",
      R"(tutorial_step_complete {"step_id":3,"loading_time ":"#s"})",
      R"(tutorial_step_start {"step_id":4})",
      R"(tutorial_step_complete {"step_id":4,"loading_time ":"#s"})",
      R"(spent_soft {"count":100,"purchase":"Mila-Upgrades.Mila.Tulips"})",
      R"(tutorial_step_start {"step_id":5})",
      R"(tutorial_step_complete {"step_id":5,"loading_time ":"#s"})",
      R"(tutorial_step_start {"step_id":6})",
      R"(tutorial_step_complete {"step_id":6,"loading_time ":"#s"})",
      R"(tutorial_step_start {"step_id":7})",
      R"(tutorial_step_complete {"step_id":7,"loading_time ":"#s"})",
      R"(tutorial_step_start {"step_id":8})",
      R"(tutorial_step_complete {"step_id":8,"loading_time ":"#s"})",
      R"(tutorial_step_start {"step_id":9})",
      R"(tutorial_step_complete {"step_id":9,"loading_time ":"#s"})",
      R"(tutorial_step_start {"step_id":10})",
      R"(tutorial_step_complete {"step_id":10,"loading_time ":"#s"})",
      R"(roulette_start {"multiplier":1})",
  };
  const std::vector<std::string> end = {
      R"(exit_app {"screen_name":"LuckyWheel","time_since_stage_start":"#s"})",
      R"(session_end {})",
  };
  ASSERT_GT(shapes.size(), start.size() + end.size());
  EXPECT_THAT(std::vector(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(start.size())),
              ElementsAreArray(start));
  EXPECT_THAT(std::vector(shapes.end() - static_cast<std::ptrdiff_t>(end.size()), shapes.end()), ElementsAreArray(end));
  // Between them the spin's prizes, drawn at random: the prize, then its event points, and any
  // milestone those reached.
  const auto prizes = std::vector(events.begin() + static_cast<std::ptrdiff_t>(start.size()),
                                  events.end() - static_cast<std::ptrdiff_t>(end.size()));
  ASSERT_FALSE(prizes.empty());
  EXPECT_EQ(prizes[0]["event_type"], "roulette_end");
  for (const Json& prize : prizes) {
    SCOPED_TRACE(prize.dump());
    std::vector<std::string> names;
    for (const auto& [name, value] : prize["event_properties"].items()) names.push_back(name);
    if (prize["event_type"] == "roulette_end") {
      EXPECT_THAT(names, ElementsAreArray({"multiplier", "reward_type", "reward_amount", "run_in_row"}));
      EXPECT_EQ(prize["event_properties"]["multiplier"], 1);
      EXPECT_EQ(prize["event_properties"]["run_in_row"], 1);
    } else {
      EXPECT_EQ(prize["event_type"], "roulette_event");
      EXPECT_THAT(names, ElementsAreArray({"event_id", "event_round", "reward_type", "reward_amount", "event_cycle"}));
    }
    EXPECT_GT(prize["event_properties"]["reward_amount"].get<int>(), 0);
  }

  // Durations are whole seconds of this run; the quit came 10 s after the spin, on the wheel.
  for (const Json& event : events) {
    for (const auto& [name, value] : event["event_properties"].items()) {
      if (!IsDuration(name)) continue;
      EXPECT_GE(value.get<int>(), 0) << event.dump();
      EXPECT_LT(value.get<int>(), 60) << event.dump();
    }
  }
  EXPECT_GE(events[events.size() - 2]["event_properties"]["time_since_stage_start"].get<int>(), 10);
  // Stamped on the server clock, in order: the first ones, logged before the clock was known, too.
  engine::DateTime previous;
  for (const Json& event : events) {
    const auto time = engine::DateTime::ParseExact(event["time"].get<std::string>());
    ASSERT_TRUE(time) << event.dump();
    EXPECT_GE(*time, previous) << event.dump();
    previous = *time;
  }
  EXPECT_GT(previous.Year(), 2000);

  // The next start's events come after the first run's, none of those again.
  Game& next = harness.Restart();
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  next.Advance(1);
  ASSERT_TRUE(harness.Quit());
  const auto both = harness.StoredAnalyticsEvents();
  ASSERT_GT(both.size(), stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(both[i].event.eventJson, stored[i].event.eventJson);
  EXPECT_THAT(both[stored.size()].event.eventJson, StartsWith(R"({"event_type":"session_start")"));
  EXPECT_EQ(both.back().event.eventType, "session_end");
}

}  // namespace
