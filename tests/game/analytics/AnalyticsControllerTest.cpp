// The analytics service as the game runs it: each message becomes its named event with its
// properties in order, the stopwatches measure on the server clock, the screen the player looks at
// is followed to the quit, and the days played are counted on the server's calendar.
#include "game/analytics/AnalyticsController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/DateTime.h"
#include "game/bank/RewardClaimController.h"
#include "game/core/CoreMessages.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/ResourcesSettings.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserData.h"
#include "game/core/UserStorage.h"
#include "game/offers/OfferMessages.h"
#include "game/screens/ScreenMessages.h"
#include "game/tutorial/TutorialMessages.h"
#include "tests/game/link/LinkTest.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The scripted server replies and the controller's settings both use this path. They have to
// agree, or the uploads would miss the reply set for them.
constexpr const char* EventsPath = "/v1/analytics/events";

// "name {properties as sent}"
std::string Describe(const engine::AnalyticsEvent& event) {
  // The ordered variant keeps properties in the order they were added, where plain nlohmann::json
  // would sort them by name, and the expected strings depend on that order. Visiting the value
  // keeps its type, so a number prints as 3 and not "3". An event without properties ends in {}. A
  // repeated name would overwrite the earlier value and show once.
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();
  for (const auto& [name, value] : event.properties) {
    std::visit([&](const auto& v) { properties[name] = v; }, value);
  }
  return event.eventType + " " + properties.dump();
}

class AnalyticsControllerTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    // The service is away: every event stays in the client's queue, where the tests read it.
    server.Reply("POST", EventsPath, {503, R"({"error": "away"})"});
    // The controller logs events while it is being constructed, so the base fixture and the 503
    // reply have to be in place before this line.
    analytics = std::make_unique<AnalyticsController>(bus, loop, http, address, settings);
  }
  void TearDown() override {
    // The controller was given the fixture's bus, loop and http, so it goes before the base tears
    // down. Left to the member's own destructor, it would outlive TearDown.
    analytics.reset();
    LinkTest::TearDown();
  }

  // The server clock reads `time` now and ticks with the loop, as after a fetch.
  void ServerTimeIs(engine::DateTime time) {
    // The reply is one second short of the wanted time because the clock has moved on by one when
    // the fetch is reported: for 12:00:00 the server answers 11:59:59, and the assert below holds
    // the clock to exactly 12:00:00.
    server.Reply("GET", "/v1/time", {200, R"({"utc_now": ")" + time.AddSeconds(-1).ToStoredText() + R"("})"});
    bool fetched = false;
    const engine::Subscription watch =
        bus.Subscribe<DateTimeLoaderMessage>([&](const DateTimeLoaderMessage& m) { fetched = m.isSucces; });
    loader.GetCurrentTimer();
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // with a clock that was not set.
    ASSERT_TRUE(RunUntil([&] { return fetched; }));
    ASSERT_EQ(DataTimeLoader::CurrentTime(), time);
    loop.Advance(0.5);  // half a second into that second, away from the clock's own ticks
  }

  // The base time is noon, so the seconds the tests add stay within 14 March and no day change
  // interferes.
  static engine::DateTime At(double seconds) { return engine::DateTime(2026, 3, 14, 12, 0, 0).AddSeconds(seconds); }

  // The events logged since the last call (the first call: since construction).
  std::vector<std::string> Take() {
    const auto events = analytics->Client().Events();
    std::vector<std::string> described;
    // The position counts from the start of the client's event list. When a test swaps in a new
    // controller, _taken still holds the old list's length, so the next Take may return nothing or
    // only a part, and then sets _taken to the new length. Call Take once after a swap before
    // relying on what it returns.
    for (std::size_t i = _taken; i < events.size(); ++i) described.push_back(Describe(events[i]));
    _taken = events.size();
    return described;
  }

  void Open(ScreenId screen) { bus.Publish(ChangeScreenMessage{screen, true}); }
  void Close(ScreenId screen) { bus.Publish(ChangeScreenMessage{screen, false}); }
  // The exit_app of a quit now, if any: the screen and its seconds.
  std::vector<std::string> Quit() {
    // This first Take discards what was logged before the quit and brings the position in line
    // with the current controller. What remains afterwards is the quit's own output: session_end
    // must come last and is removed, which leaves either exit_app or nothing.
    Take();
    bus.Publish(ApplicationQuitMessage{});
    std::vector<std::string> events = Take();
    EXPECT_FALSE(events.empty());
    // The check is repeated as a condition because EXPECT_FALSE does not stop the function, and
    // back() on an empty vector is undefined.
    if (!events.empty()) {
      EXPECT_EQ(events.back(), "session_end {}");
      events.pop_back();
    }
    return events;
  }

  AnalyticsSettings settings{.serverUrl = EventsPath, .apiKey = "e3ace87ee811200948d44806536c2b31"};
  // The loader is built together with the fixture object, before SetUp runs, so the base members
  // it takes must already exist by then.
  DataTimeLoader loader{bus, loop, http, address};
  std::unique_ptr<AnalyticsController> analytics;

 private:
  std::size_t _taken = 0;
};

// Nothing has set the server clock here, so both events must be logged without waiting for the
// time.
TEST_F(AnalyticsControllerTest, TheClientStartsItsSessionAndTheLoadingStartIsLoggedAtOnce) {
  EXPECT_THAT(Take(), ElementsAre("session_start {}", "loading_game_start {}"));
}

// The batches go to the settings' endpoint on the game server, with the player once the game
// handshake names them, those logged before it included.
TEST_F(AnalyticsControllerTest, TheEventsGoToTheGameServerWithThePlayerOfTheHandshake) {
  // This replaces the 503 from SetUp. Here the upload has to succeed, because the test reads the
  // request that was sent and then expects an idle client.
  server.Reply("POST", EventsPath, {200, R"({"accepted": 3})"});
  ServerTimeIs(At(0));
  bus.Publish(HandshakeRequest{R"({"token": "t0ken", "user_id": "player-17"})"});
  loop.Advance(engine::AnalyticsClient::UploadPeriod);

  const auto batches = server.Requests("POST", EventsPath);
  // The ASSERT guards the indexing that follows. It also shows that one upload period sends both
  // waiting events together in a single request.
  ASSERT_EQ(batches.size(), 1u);
  const auto body = nlohmann::json::parse(batches[0].body);
  EXPECT_EQ(body["user_id"], "player-17");
  ASSERT_EQ(body["events"].size(), 2u);
  EXPECT_EQ(body["events"][1]["event_type"], "loading_game_start");
  EXPECT_TRUE(analytics->Client().IsIdle());
}

// Each kind of message, and what the service gets for it: the names and the property names as the
// studio's reports read them, the properties in this order.
TEST_F(AnalyticsControllerTest, EachMessageBecomesItsEventWithItsPropertiesInOrder) {
  // This builds a publisher for the table below. The type and the filling lambda are captured by
  // value because the returned function runs long after this call has ended. Taking fill as auto
  // lets each row pass a generic lambda that sets just the fields its event needs.
  auto analytic = [](AnalyticEventType type, auto fill) {
    return [type, fill](engine::Bus& bus) {
      AnalyticEventMessage message{.analyticEventType = type};
      fill(message);
      bus.Publish(message);
    };
  };
  // An empty events list means that the message must send nothing at all.
  struct Case {
    const char* what;
    std::function<void(engine::Bus&)> publish;
    std::vector<std::string> events;
  };
  // The strings are compared byte for byte, spaces inside names included. Resource types go out by
  // name, such as "Crystals", not as numbers. Of the bank messages only Money gives
  // bank_soft_open, while Crystals and Energy both give bank_hard_open, and the source id passes
  // through unchanged. A loading step past the last, the exit kind and an unknown kind send
  // nothing.
  const Case cases[] = {
      {"a loading step", analytic(AnalyticEventType::LoadingGameComplete, [](auto& m) { m.step_id = 3; }),
       {R"(loading_game_step_complete {"step_id":3})"}},
      {"a loading step past the last", analytic(AnalyticEventType::LoadingGameComplete, [](auto& m) { m.step_id = 6; }),
       {}},
      {"a bank claim",
       analytic(AnalyticEventType::BankConfirm,
                [](auto& m) {
                  m.bank_source_id = 2;
                  m.bank_item_id = 4;
                }),
       {R"(bank_item_confirm {"bank_source_id":2,"bank_item_id":4})"}},
      {"an offer claim", analytic(AnalyticEventType::OfferConfirm, [](auto& m) { m.offer_id = "welcome_offer"; }),
       {R"(offer_confirm {"offer_id":"welcome_offer"})"}},
      {"the daily bonus shown",
       analytic(AnalyticEventType::DailyBonusOpen,
                [](auto& m) {
                  m.daily_bonus_id = 3;
                  m.real_day_playing = 5;
                }),
       {R"(ui_daily bonus_open {"daily_bonus_id":3,"real_day_playing":5})"}},
      {"the daily bonus taken",
       analytic(AnalyticEventType::DailyBonusCollect,
                [](auto& m) {
                  m.daily_bonus_id = 3;
                  m.real_day_playing = 5;
                  m.reward_type = ResourceType::Crystals;
                  m.reward_amount = 20;
                }),
       {R"(daily_bonus_collect {"daily_bonus_id":3,"real_day_playing":5,"reward_type":"Crystals","reward_amount":20})"}},
      {"a spin", analytic(AnalyticEventType::RouletteStart, [](auto& m) { m.multiplier = 3; }),
       {R"(roulette_start {"multiplier":3})"}},
      {"a spin's prize",
       analytic(AnalyticEventType::RouletteEnd,
                [](auto& m) {
                  m.multiplier = 2;
                  m.reward_type = ResourceType::Energy;
                  m.reward_amount = 40;
                  m.run_in_row = 3;
                }),
       {R"(roulette_end {"multiplier":2,"reward_type":"Energy","reward_amount":40,"run_in_row":3})"}},
      {"an event milestone",
       analytic(AnalyticEventType::RouletteEvent,
                [](auto& m) {
                  m.event_id = 1;
                  m.event_round = 2;
                  m.reward_type = ResourceType::Jackpot;
                  m.reward_amount = 7;
                  m.event_cycle = 4;
                }),
       {R"(roulette_event {"event_id":1,"event_round":2,"reward_type":"Jackpot","reward_amount":7,"event_cycle":4})"}},
      {"money spent",
       analytic(AnalyticEventType::SpenSoftResource,
                [](auto& m) {
                  m.count = 100;
                  m.purchase = "Mila-Upgrades.Mila.Tulips";
                }),
       {R"(spent_soft {"count":100,"purchase":"Mila-Upgrades.Mila.Tulips"})"}},
      {"crystals spent",
       analytic(AnalyticEventType::SpentHardResource,
                [](auto& m) {
                  m.count = 5;
                  m.purchase = "Mila-Mila_photo_01";
                }),
       {R"(spent_hard {"count":5,"purchase":"Mila-Mila_photo_01"})"}},
      {"the exit kind", analytic(AnalyticEventType::ExitApp, [](auto&) {}), {}},
      {"a kind the game does not know", analytic(static_cast<AnalyticEventType>(42), [](auto&) {}), {}},
      {"the money bank", [](engine::Bus& bus) { bus.Publish(ShowBankOffersMessage{ResourceType::Money, 1}); },
       {R"(bank_soft_open {"bank_source_id":1})"}},
      {"the crystal bank", [](engine::Bus& bus) { bus.Publish(ShowBankOffersMessage{ResourceType::Crystals, 2}); },
       {R"(bank_hard_open {"bank_source_id":2})"}},
      {"the energy bank", [](engine::Bus& bus) { bus.Publish(ShowBankOffersMessage{ResourceType::Energy, 5}); },
       {R"(bank_hard_open {"bank_source_id":5})"}},
      {"a chain step claimed",
       [](engine::Bus& bus) { bus.Publish(FreeLabelRewardRequest{{.id = "chain_step_2", .rewards = {}}}); },
       {R"(offer_confirm {"offer_id":"chain_step_2"})"}},
      {"a tutorial step, start to end",
       [](engine::Bus& bus) {
         // The loop does not advance between start and end, so the measured time is 0. The pair
         // gives two events with the same step id.
         bus.Publish(TutorialStartMessage{TutorialType::UpgradeScreen});
         bus.Publish(TutorialEndMessage{TutorialType::UpgradeScreen});
       },
       {R"(tutorial_step_start {"step_id":4})", R"(tutorial_step_complete {"step_id":4,"loading_time ":0})"}},
  };
  ServerTimeIs(At(0));
  // This drops session_start and loading_game_start. One controller serves all the rows, so each
  // Take in the loop must also leave nothing over for the next row.
  Take();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.publish(bus);
    EXPECT_THAT(Take(), ElementsAreArray(c.events));
  }
}

// With the claims granted as the run grants them, each claim of an offer is reported once: the
// welcome offer through its OfferConfirm, a chain step through its claim request.
TEST_F(AnalyticsControllerTest, EachOfferClaimIsReportedOnce) {
  // The welcome offer's event needs this controller, which turns the granted claim into an
  // OfferConfirm message. The chain step is reported from its request even without it, as the
  // table above shows, so a second OfferConfirm from here would appear as a duplicate line.
  UserData userData{bus, ResourcesSettings{}};
  RewardClaimController claims{userData, bus};
  ServerTimeIs(At(0));
  Take();
  bus.Publish(FreeLabelRewardRequest{{.id = "chain_step_1", .rewards = {{ResourceType::Money, 500}}}});
  bus.Publish(WelcomeOfferRewardRequest{{.id = "welcome_offer", .recovery_time = 60, .rewards = {{ResourceType::Crystals, 5}}}});
  EXPECT_THAT(Take(), ElementsAre(R"(offer_confirm {"offer_id":"chain_step_1"})",
                                  R"(offer_confirm {"offer_id":"welcome_offer"})"));
}

// Step 1 comes before the server clock is known: the loading time counts from it all the same,
// and a step 1 again starts it anew.
TEST_F(AnalyticsControllerTest, TheLoadingTimeRunsFromTheLastStepOneToStepFive) {
  auto step = [this](int id) {
    AnalyticEventMessage message{.analyticEventType = AnalyticEventType::LoadingGameComplete};
    message.step_id = id;
    bus.Publish(message);
  };
  Take();
  step(1);
  // These two seconds pass before the server time is known and still count: 2, then half a second
  // inside ServerTimeIs, then 3 make 5.5, sent as 5 whole seconds. The second round gives 4 and
  // not a running total, because step 1 restarted the stopwatch.
  loop.Advance(2);
  ServerTimeIs(At(0));
  loop.Advance(3);
  step(5);
  step(1);
  loop.Advance(4);
  step(5);
  EXPECT_THAT(Take(), ElementsAre(R"(loading_game_step_complete {"step_id":1})",
                                  R"(loading_game_step_complete {"step_id":5,"loading_time":5})",
                                  R"(loading_game_step_complete {"step_id":1})",
                                  R"(loading_game_step_complete {"step_id":5,"loading_time":4})"));
}

// A step shown again while it runs sends nothing and keeps its first start; each step keeps its own.
TEST_F(AnalyticsControllerTest, ATutorialStepCountsFromItsFirstStart) {
  ServerTimeIs(At(0));
  Take();
  // MainUpgradeButton starts at 0, is shown again at 3 and ends at 7, so it reports 7; counting
  // from the repeat would give 4. UpgradeScreen starts at 3 and ends at 8, so it reports 5,
  // untouched by the other step's end.
  bus.Publish(TutorialStartMessage{TutorialType::MainUpgradeButton});
  loop.Advance(3);
  bus.Publish(TutorialStartMessage{TutorialType::MainUpgradeButton});
  bus.Publish(TutorialStartMessage{TutorialType::UpgradeScreen});
  loop.Advance(4);
  bus.Publish(TutorialEndMessage{TutorialType::MainUpgradeButton});
  loop.Advance(1);
  bus.Publish(TutorialEndMessage{TutorialType::UpgradeScreen});
  EXPECT_THAT(Take(), ElementsAre(R"(tutorial_step_start {"step_id":3})", R"(tutorial_step_start {"step_id":4})",
                                  R"(tutorial_step_complete {"step_id":3,"loading_time ":7})",
                                  R"(tutorial_step_complete {"step_id":4,"loading_time ":5})"));
  // Ended, it may start again.
  bus.Publish(TutorialStartMessage{TutorialType::MainUpgradeButton});
  EXPECT_THAT(Take(), ElementsAre(R"(tutorial_step_start {"step_id":3})"));
}

// A stopwatch read without a start (a step ended that this run never started, the loading's end
// without its beginning) sends its event with 0 s, whenever in the run that comes.
TEST_F(AnalyticsControllerTest, AStopwatchStoppedWithoutAStartCountsNoTime) {
  ServerTimeIs(At(0));
  // The long wait makes a wrong starting point visible: a stopwatch that fell back to the start of
  // the run would report about 90 seconds instead of 0.
  loop.Advance(90);
  Take();
  bus.Publish(TutorialEndMessage{TutorialType::DialogueScreen});
  AnalyticEventMessage lastStep{.analyticEventType = AnalyticEventType::LoadingGameComplete};
  lastStep.step_id = 5;
  bus.Publish(lastStep);
  EXPECT_THAT(Take(), ElementsAre(R"(tutorial_step_complete {"step_id":5,"loading_time ":0})",
                                  R"(loading_game_step_complete {"step_id":5,"loading_time":0})"));
}

// The screen followed to the quit, with its seconds since it became the one the player looks at.
TEST_F(AnalyticsControllerTest, TheQuitNamesTheScreenInViewAndItsTime) {
  struct Case {
    const char* what;
    std::function<void()> walk;
    std::vector<std::string> exit;
  };
  // The rows together fix the rule: the controller knows the screen in view, when it came into
  // view and one screen before it. Opening another screen or closing the one in view restarts the
  // time. The speech popup stands for Main and does not restart it when Main is already in view.
  const Case cases[] = {
      {"no screen yet", [] {}, {}},
      {"the hub", [this] { Open(ScreenId::Main); loop.Advance(3); },
       {R"(exit_app {"screen_name":"Main","time_since_stage_start":3})"}},
      {"the speech popup over the hub is the hub",
       [this] {
         Open(ScreenId::Main);
         loop.Advance(3);
         Open(ScreenId::CharacterSpeakingPopup);
         loop.Advance(2);
       },
       {R"(exit_app {"screen_name":"Main","time_since_stage_start":5})"}},
      {"the speech popup first opens the hub",
       [this] {
         Open(ScreenId::CharacterSpeakingPopup);
         loop.Advance(2);
       },
       {R"(exit_app {"screen_name":"Main","time_since_stage_start":2})"}},
      {"closing the speech popup leaves the hub as it was",
       [this] {
         // Bank is opened first so that there is a screen to fall back to. If closing the popup
         // were taken as closing Main, the quit would name Bank.
         Open(ScreenId::Bank);
         Open(ScreenId::Main);
         loop.Advance(1);
         Open(ScreenId::CharacterSpeakingPopup);
         loop.Advance(1);
         Close(ScreenId::CharacterSpeakingPopup);
         loop.Advance(1);
       },
       {R"(exit_app {"screen_name":"Main","time_since_stage_start":3})"}},
      {"a screen opened over the hub",
       [this] {
         Open(ScreenId::Main);
         loop.Advance(3);
         Open(ScreenId::Bank);
         loop.Advance(2);
       },
       {R"(exit_app {"screen_name":"Bank","time_since_stage_start":2})"}},
      {"closing a screen not in view changes nothing",
       [this] {
         // Main is the screen before and Upgrades was never opened, so neither close touches the
         // view, and Bank keeps its full 2 + 3 = 5 seconds.
         Open(ScreenId::Main);
         Open(ScreenId::Bank);
         loop.Advance(2);
         Close(ScreenId::Main);
         Close(ScreenId::Upgrades);
         loop.Advance(3);
       },
       {R"(exit_app {"screen_name":"Bank","time_since_stage_start":5})"}},
      {"closing the screen in view returns to the one before, counted anew",
       [this] {
         // The 3 seconds Main had before Bank opened are not added back. Only the 2 since its
         // return count.
         Open(ScreenId::Main);
         loop.Advance(3);
         Open(ScreenId::Bank);
         loop.Advance(4);
         Close(ScreenId::Bank);
         loop.Advance(2);
       },
       {R"(exit_app {"screen_name":"Main","time_since_stage_start":2})"}},
      {"closing the first screen, with none before it, changes nothing",
       [this] {
         Open(ScreenId::Main);
         loop.Advance(3);
         Close(ScreenId::Main);
         loop.Advance(1);
       },
       {R"(exit_app {"screen_name":"Main","time_since_stage_start":4})"}},
      {"opening the screen in view again keeps its time",
       [this] {
         Open(ScreenId::Gallery);
         loop.Advance(3);
         Open(ScreenId::Gallery);
         loop.Advance(1);
       },
       {R"(exit_app {"screen_name":"Gallery","time_since_stage_start":4})"}},
      {"a walk through three screens and back",
       [this] {
         // Only one earlier screen is remembered, so Main is forgotten once Dialogue opens. The
         // last close leaves Upgrades in view but restarts its time, which is why the quit reports
         // 1 second and not 2.
         Open(ScreenId::Main);
         Open(ScreenId::Upgrades);
         Open(ScreenId::Dialogue);
         loop.Advance(2);
         Close(ScreenId::Dialogue);  // back to the gifts
         loop.Advance(1);
         Close(ScreenId::Upgrades);  // the gifts were the one before too: nowhere else to go
         loop.Advance(1);
       },
       {R"(exit_app {"screen_name":"Upgrades","time_since_stage_start":1})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs a fresh controller, or the screens of the row before would still be
    // remembered. The new one is constructed before the assignment destroys the old, so for a
    // moment both exist on the same bus.
    analytics = std::make_unique<AnalyticsController>(bus, loop, http, address, settings);
    ServerTimeIs(At(0));
    c.walk();
    EXPECT_THAT(Quit(), ElementsAreArray(c.exit));
  }
}

// Registration and the days played, on the server's calendar.
class AnalyticsDaysTest : public AnalyticsControllerTest {
 protected:
  // The helpers write to and read from the storage maps directly, so they have to add the
  // underscores around the key themselves. Values must be stored before LoadSaves, which makes the
  // controller act on them.
  void Store(const std::string& key, const std::string& value) { UserStaticStorage::Current()->stringValues["_" + key + "_"] = value; }
  std::string Stored(const std::string& key) { return UserStaticStorage::Current()->stringValues["_" + key + "_"]; }
  void LoadSaves() { bus.Publish(LoadSavesReques{}); }
};

TEST_F(AnalyticsDaysTest, AFirstStartRegistersTodayAndCountsItsFirstDay) {
  // Half a minute before midnight, a single interval is enough to reach the next day. The stored
  // dates are cut to 00:00:00, so days are compared by calendar date and not by 24 hours passed.
  // The first day counts as 1 day in game but 0 days after registration.
  ServerTimeIs(engine::DateTime(2026, 3, 14, 23, 59, 30));
  LoadSaves();
  EXPECT_EQ(Stored(AnalyticsController::RegistrationDateKey), "2026-03-14 00:00:00");
  EXPECT_EQ(Stored(AnalyticsController::DaysInGameDateKey), "2026-03-14 00:00:00");
  EXPECT_EQ(analytics->GetDaysInGameCount(), 1);
  EXPECT_EQ(analytics->GetDaysAfterRegistration(), 0);

  // Past midnight on the server clock, within the minute.
  loop.Advance(AnalyticsController::interval);
  EXPECT_EQ(analytics->GetDaysInGameCount(), 2);
  EXPECT_EQ(Stored(AnalyticsController::DaysInGameDateKey), "2026-03-15 00:00:00");
  EXPECT_EQ(Stored(AnalyticsController::RegistrationDateKey), "2026-03-14 00:00:00");
  EXPECT_EQ(analytics->GetDaysAfterRegistration(), 1);
  // Ten more intervals stay within 15 March. The count must remain 2, so the periodic check adds a
  // day only when the date has changed.
  loop.Advance(10 * AnalyticsController::interval);
  EXPECT_EQ(analytics->GetDaysInGameCount(), 2);
}

TEST_F(AnalyticsDaysTest, AReturningPlayerKeepsTheRegistrationAndCountsEachNewDayOnce) {
  struct Case {
    const char* what;
    std::string registered, counted;
    int count;
    int countAfterLoad;
    int daysAfterRegistration;
  };
  // Today is 14 March in each row. A later day adds one however long the gap was: last counted on
  // 10 March, the count goes from 3 to 4, not to 7. Days since registration are the calendar
  // difference, 7 from 7 March, and never drop below 0 for a date still to come.
  const Case cases[] = {
      {"back the next day", "2026-03-13 00:00:00", "2026-03-13 00:00:00", 1, 2, 1},
      {"back a week later", "2026-03-07 00:00:00", "2026-03-10 00:00:00", 3, 4, 7},
      {"again the same day", "2026-03-07 00:00:00", "2026-03-14 00:00:00", 5, 5, 7},
      {"a counted day later than today (the clock went back)", "2026-03-07 00:00:00", "2026-03-20 00:00:00", 5, 5, 7},
      {"an unreadable counted day reads as none", "2026-03-07 00:00:00", "soon", 5, 6, 7},
      {"an unreadable registration is made today", "yesterday", "2026-03-13 00:00:00", 1, 2, 0},
      {"a registration after today counts no days", "2026-04-01 00:00:00", "2026-03-13 00:00:00", 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The order matters: reset first, then a new controller and the clock, then the stored values,
    // and LoadSaves last. Values written before the reset could not be relied on to reach the
    // load.
    ProcessState::Reset();
    analytics = std::make_unique<AnalyticsController>(bus, loop, http, address, settings);
    ServerTimeIs(At(0));
    Store(AnalyticsController::RegistrationDateKey, c.registered);
    Store(AnalyticsController::DaysInGameDateKey, c.counted);
    // The count is kept in intValues, apart from the dates in stringValues, so Store cannot write
    // it, but its key is wrapped in the same way.
    UserStaticStorage::Current()->intValues["_" + std::string(AnalyticsController::DaysInGameCountKey) + "_"] = c.count;
    LoadSaves();
    EXPECT_EQ(analytics->GetDaysInGameCount(), c.countAfterLoad);
    EXPECT_EQ(analytics->GetDaysAfterRegistration(), c.daysAfterRegistration);
  }
}

}  // namespace
