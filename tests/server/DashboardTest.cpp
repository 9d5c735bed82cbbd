// The dashboard's figures for a fixture worked out by hand, on every test store, and what the
// store keeps of each event for them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Dashboard.h"
#include "server/ServerContent.h"
#include "server/store/EventFacts.h"
#include "server/store/Store.h"
#include "tests/engine/data/TempDir.h"
#include "tests/server/DashboardFixture.h"
#include "tests/server/TestStores.h"

namespace server {
namespace {

using nlohmann::json;

// Runs SQL statements (several, ";"-separated) straight on a fresh test database of that kind,
// before any store opened it: to make a database as an older server left it.
void ExecuteOnTestStore(const std::string& kind, const std::string& uri, const std::string& sql) {
  // SQLite takes a bare file path, so the scheme up to the first colon is cut: "sqlite:/tmp/a.db"
  // opens /tmp/a.db.
  if (kind == "Sqlite") {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open(uri.substr(uri.find(':') + 1).c_str(), &db);
    // The handle gets its owner before the result is checked, because sqlite3_open usually hands
    // one back even when it fails and it still has to be closed.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closing(db, &sqlite3_close);
    if (opened != SQLITE_OK) throw std::runtime_error("cannot open " + uri);
    // The message belongs to the connection; runtime_error copies it before unwinding closes the
    // handle.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    return;
  }
  // The fresh URI ends with its own "schema=NAME", which libpq does not know.
  const std::size_t schemaAt = uri.rfind("schema=");
  const std::string schema = uri.substr(schemaAt + 7);
  const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(uri.substr(0, schemaAt - 1).c_str()), &PQfinish);
  if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
  // The search path puts the unqualified table names of the given SQL into the test's own schema.
  // CREATE SCHEMA fails if that schema already exists, so this works once per URI.
  const std::string statements = "CREATE SCHEMA " + schema + "; SET search_path TO " + schema + "; " + sql;
  const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), statements.c_str()), &PQclear);
  // PQexec stops at the first failing statement and returns only the last result, so one check
  // covers the whole batch. The SQL must end in a statement that returns no rows: a final SELECT
  // would give PGRES_TUPLES_OK and throw here.
  if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
}

// The expected "steps" of a funnel: players[i] is how many completed step i + 1, and its share is
// taken of the whole cohort, not of the step before, so 8 of 10 at step 2 gives 0.8. At most ten
// counts fit the names, and the cohort must not be zero.
json Steps(const std::vector<int>& players, std::int64_t cohort) {
  static const char* names[] = {"Greeting", "ChooseGirl", "MainUpgradeButton", "UpgradeScreen", "DialogueScreen",
                                "MainGalleryButton", "GalleryContentButton", "GalleryBackButton",
                                "MainRouletteButton", "RouletteSpinButton"};
  json steps = json::array();
  for (std::size_t i = 0; i < players.size(); ++i) {
    steps.push_back({{"step_id", i + 1}, {"name", names[i]}, {"players", players[i]},
                     {"share", static_cast<double>(players[i]) / static_cast<double>(cohort)}});
  }
  return steps;
}

// One retention figure: of the players who can have reached that day, how many came back on it.
// Point(7, 9, 2) has the share 2/9. Players must not be zero; an empty cohort's null share is
// checked without this helper.
json Point(int day, std::int64_t players, std::int64_t returned) {
  return {{"day", day}, {"players", players}, {"returned", returned},
          {"share", static_cast<double>(returned) / static_cast<double>(players)}};
}

// Both currencies stand under "spent" even at zero, while "earned" lists just what was won that
// day, so a quiet day has an empty object there.
json EconomyDay(std::int64_t day, int spins, int moneySpent, int crystalsSpent, json earned) {
  return {{"day", DayText(day)}, {"spins", spins}, {"spent", {{"Money", moneySpent}, {"Crystals", crystalsSpent}}},
          {"earned", std::move(earned)}};
}

// Runs each test once per kind of store, on a database of its own. The constructor only picks the
// URI, which leaves a test free to fill the database with SQL before calling Open.
class DashboardTest : public testing::TestWithParam<std::string> {
 protected:
  DashboardTest() : uri(FreshStoreUri(GetParam(), dir)) {}

  // A store opened (and migrated) on the test's database, with its dashboard.
  void Open() {
    store = OpenStore(uri);
    // Migrating comes before any read or write by the tests: it readies the tables, in a new
    // database as in one that already holds events.
    store->Migrate();
    dashboard = std::make_unique<Dashboard>(*store, LoadServerContent(HEARTLINE_CONTENT_DIR).dashboard);
  }

  // Shared by the tests that add the events through the store and through plain SQL before
  // migrating, so both ways must lead to the same figures. Needs Open first and the fixture stored
  // exactly once.
  void ExpectTheWholeFixture() {
    const std::int64_t d = FixtureFirstDay();
    const auto stored = dashboard->StoredDays();
    // Leaves this helper before an empty optional is dereferenced; the calling test carries on.
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->from, d);
    // The last day is that of p6's session and of p0's unreadable one. Taken from the receiving
    // times, the other events would stretch the range to D+28.
    EXPECT_EQ(stored->to, d + 8);
    const DayRange all{d, d + 8};
    const json range = {{"from", "2026-12-01"}, {"to", "2026-12-09"}};

    json funnel = range;
    funnel["players"] = 10;
    // Each drop is a player who stopped: p8 never completes a step, p7 is gone at step 2, p5 at 3,
    // p9 at 4, and p3 and p4 at 6, leaving p0, p1, p2 and p6.
    funnel["steps"] = Steps({9, 8, 7, 6, 6, 4, 4, 4, 4, 4}, 10);
    funnel["first_photo"] = {{"players", 2}, {"share", 0.2}};
    EXPECT_EQ(dashboard->Funnel(all), funnel);

    json retention = range;
    retention["players"] = 10;
    retention["day_1"] = Point(1, 10, 4);
    retention["day_7"] = Point(7, 9, 2);
    // A player counts for day N only if their first day plus N is no later than D+8. p9 began on
    // D+3, so it drops out from day 6 (D+9). Day 8 is left to the six who began on D, of whom p0
    // returned.
    retention["curve"] = {Point(1, 10, 4), Point(2, 10, 1), Point(3, 10, 0), Point(4, 10, 0),
                          Point(5, 10, 0), Point(6, 9, 0), Point(7, 9, 2), Point(8, 6, 1)};
    EXPECT_EQ(dashboard->Retention(all), retention);

    json loading = range;
    loading["loads"] = 8;
    // Sorted, the loads are 1, 1, 2, 3, 4, 6, 8, 9. With an even count the median is the lower
    // middle value, the 4th, not an average; the 90th percentile is the 8th, as 0.9 * 8 = 7.2
    // rounds up.
    loading["median_seconds"] = 3;
    loading["p90_seconds"] = 9;
    loading["histogram"] = json::array();
    // Seconds nobody took, such as 5 and 7, have no entry. The 100 seconds of step 4 must not show
    // up either.
    for (const auto& [seconds, loads] : std::vector<std::pair<int, int>>{{1, 2}, {2, 1}, {3, 1}, {4, 1}, {6, 1}, {8, 1}, {9, 1}}) {
      loading["histogram"].push_back({{"seconds", seconds}, {"loads", loads}});
    }
    EXPECT_EQ(dashboard->Loading(all), loading);

    json economy = range;
    // Money earned on D adds both sources: 50 + 25 from the roulette and 300 from the daily
    // reward. Crystals spent are 5 + 15.
    economy["days"] = {EconomyDay(d, 3, 100, 20, {{"Money", 375}, {"Crystals", 2}}),
                       EconomyDay(d + 1, 1, 150, 5, {{"Energy", 10}})};
    // Days without any economy events are still listed, up to the end of the range.
    for (std::int64_t day = d + 2; day <= d + 8; ++day) economy["days"].push_back(EconomyDay(day, 0, 0, 0, json::object()));
    EXPECT_EQ(dashboard->Economy(all), economy);

    json claims = range;
    // The most claimed comes first, and ids are text even where the event carried a number.
    claims["bank_items"] = {{{"id", "3"}, {"claims", 2}}, {{"id", "1"}, {"claims", 1}}};
    claims["offers"] = {{{"id", "chain_step_1"}, {"claims", 2}}, {{"id", "welcome_offer"}, {"claims", 1}}};
    EXPECT_EQ(dashboard->Claims(all), claims);
  }

  // The order matters: uri is made from dir, so dir must be constructed first. On destruction the
  // dashboard goes before the store it was built on, and dir goes last.
  engine::TempDir dir;
  std::string uri;
  std::unique_ptr<Store> store;
  std::unique_ptr<Dashboard> dashboard;
};

TEST_P(DashboardTest, TheFiguresOfTheWholeStoredRange) {
  Open();
  store->AddAnalyticsEvents(DashboardFixtureEvents());
  ExpectTheWholeFixture();
}

// The players of a range are those who started in it, followed past its end; the other figures
// count the range's own events.
TEST_P(DashboardTest, ARangeTakesThePlayersWhoStartedInItAndItsOwnEvents) {
  Open();
  store->AddAnalyticsEvents(DashboardFixtureEvents());
  const std::int64_t d = FixtureFirstDay();
  const DayRange second{d + 1, d + 1};
  const json range = {{"from", "2026-12-02"}, {"to", "2026-12-02"}};

  json funnel = range;
  funnel["players"] = 3;
  // The cohort is p6, p7 and p8: p6 completes all ten steps, p7 only the first, p8 none.
  funnel["steps"] = Steps({2, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 3);
  // p1 buys a photo on this very day but started on D, so it is not counted. A cohort without
  // buyers has the share 0.0, unlike an empty cohort, whose share is null.
  funnel["first_photo"] = {{"players", 0}, {"share", 0.0}};
  EXPECT_EQ(dashboard->Funnel(second), funnel);

  const json retention = dashboard->Retention(second);
  // p6 is the one who returned, on D+2 and D+8, both outside the range asked for.
  EXPECT_EQ(retention["day_1"], Point(1, 3, 1));
  EXPECT_EQ(retention["day_7"], Point(7, 3, 1));

  const json loading = dashboard->Loading(second);
  EXPECT_EQ(loading["loads"], 3);
  // Of 2, 6 and 9 the median is the 2nd value, and the 90th percentile the 3rd (2.7 rounded up).
  EXPECT_EQ(loading["median_seconds"], 6);
  EXPECT_EQ(loading["p90_seconds"], 9);

  // The 5 crystals are p1's: spending counts by the day of the event, whoever the player is.
  EXPECT_EQ(dashboard->Economy(second)["days"], json::array({EconomyDay(d + 1, 1, 150, 5, {{"Energy", 10}})}));

  const json claims = dashboard->Claims(second);
  // json::array is spelled out because braces around a single value can be taken for that value
  // itself instead of a list of one.
  EXPECT_EQ(claims["bank_items"], json::array({{{"id", "3"}, {"claims", 1}}}));
  EXPECT_EQ(claims["offers"], json::array({{{"id", "chain_step_1"}, {"claims", 2}}}));

  // Before the first stored day: nobody, nothing.
  const DayRange before{d - 5, d - 1};
  EXPECT_EQ(dashboard->Funnel(before)["players"], 0);
  EXPECT_EQ(dashboard->Funnel(before)["first_photo"]["share"], nullptr);
  EXPECT_EQ(dashboard->Retention(before)["day_1"]["share"], nullptr);
  EXPECT_EQ(dashboard->Loading(before)["median_seconds"], nullptr);
  // Five days are asked for and none is listed: the zero-filled days do not reach back before the
  // first stored one.
  EXPECT_EQ(dashboard->Economy(before)["days"], json::array());
}

TEST_P(DashboardTest, AnEmptyStoreHasNoStoredDays) {
  Open();
  EXPECT_FALSE(dashboard->StoredDays());
}

// A database of a server from before the dashboard: its events get their facts when it migrates.
TEST_P(DashboardTest, ADatabaseFromBeforeGetsTheFactsOfItsEventsOnMigrating) {
  const bool sqlite = GetParam() == "Sqlite";
  // The table has no column for an event's day, amount or item, so migrating has to work them out
  // from event_json and received_at. The two dialects differ in the id and the integer types.
  std::string sql = sqlite ? "CREATE TABLE analytics_events (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL,"
                             " event_type TEXT NOT NULL, event_json TEXT NOT NULL, received_at INTEGER NOT NULL);"
                           : "CREATE TABLE analytics_events (id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
                             " user_id text NOT NULL, event_type text NOT NULL, event_json text NOT NULL,"
                             " received_at bigint NOT NULL);";
  // Fixed texts of the fixture, none with a quote: written into the SQL as they are.
  for (const AnalyticsEvent& event : DashboardFixtureEvents()) {
    sql += "INSERT INTO analytics_events (user_id, event_type, event_json, received_at) VALUES ('" + event.userId +
           "', '" + event.eventType + "', '" + event.eventJson + "', " + std::to_string(event.receivedAt) + ");";
  }
  // Must come before Open, which migrates: rows inserted afterwards by plain SQL would not go
  // through that migration.
  ExecuteOnTestStore(GetParam(), uri, sql);
  Open();
  ExpectTheWholeFixture();
  // Events stored from then on are counted as well.
  store->AddAnalyticsEvents(DashboardFixtureEvents());
  // chain_step_1 has 2 claims from the migrated rows and 2 from the new ones. It stays first, as
  // welcome_offer then has 2.
  EXPECT_EQ(dashboard->Claims({FixtureFirstDay(), FixtureFirstDay() + 8})["offers"][0]["claims"], 4);
}

// GoogleTest puts this text into the test's name, so each kind must be unique and made of letters,
// digits or underscores.
std::string StoreName(const testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Stores, DashboardTest, testing::ValuesIn(TestStoreKinds()), StoreName);

TEST(EventFactsTest, EachKindOfEventGivesItsAmountAndItem) {
  struct Case {
    const char* type;
    const char* json;
    std::int64_t receivedAt;
    std::int64_t day;
    std::optional<std::int64_t> amount;
    std::optional<std::string> item;
  };
  const std::int64_t dec1 = *ParseDay("2026-12-01");
  const std::int64_t dec9 = dec1 + 8;
  // Five seconds into a day eight days after the events' own, so a day taken from the wrong time
  // cannot pass unnoticed.
  const std::int64_t receivedDec9 = dec9 * 86400 + 5;
  // Each row's facts are read independently: a bad amount does not cost the event its day or item.
  // A numeric item becomes text (12 gives "12"), but true gives none, and the string "5" is no
  // amount.
  for (const Case& c : std::vector<Case>{
           {"spent_hard", R"({"time":"2026-12-01 23:59:59","event_properties":{"count":5,"purchase":"Mila-Mila_photo_01"}})",
            receivedDec9, dec1, 5, "Mila-Mila_photo_01"},
           {"tutorial_step_complete", R"({"time":"2026-12-01 00:00:00","event_properties":{"step_id":4,"loading_time ":0}})",
            receivedDec9, dec1, 4, std::nullopt},
           {"loading_game_step_complete", R"({"time":"2026-12-01 10:00:00","event_properties":{"step_id":5,"loading_time":7}})",
            receivedDec9, dec1, 7, std::nullopt},
           // Only step 5's time is the loading time.
           {"loading_game_step_complete", R"({"time":"2026-12-01 10:00:00","event_properties":{"step_id":4,"loading_time":7}})",
            receivedDec9, dec1, std::nullopt, std::nullopt},
           {"roulette_end", R"({"time":"2026-12-01 10:00:00","event_properties":{"reward_type":"Money","reward_amount":50}})",
            receivedDec9, dec1, 50, "Money"},
           {"daily_bonus_collect", R"({"time":"2026-12-01 10:00:00","event_properties":{"reward_type":"Crystals","reward_amount":3}})",
            receivedDec9, dec1, 3, "Crystals"},
           {"bank_item_confirm", R"({"time":"2026-12-01 10:00:00","event_properties":{"bank_item_id":12}})", receivedDec9,
            dec1, std::nullopt, "12"},
           {"offer_confirm", R"({"time":"2026-12-01 10:00:00","event_properties":{"offer_id":"welcome_offer"}})",
            receivedDec9, dec1, std::nullopt, "welcome_offer"},
           // Times that cannot be read give the day it was received.
           {"spent_soft", R"({"time":"2026-12-01","event_properties":{"count":1,"purchase":"x"}})", receivedDec9, dec9, 1, "x"},
           {"spent_soft", R"({"time":"2026-02-30 10:00:00"})", receivedDec9, dec9, std::nullopt, std::nullopt},
           {"spent_soft", R"({"event_properties":{"count":1}})", receivedDec9, dec9, 1, std::nullopt},
           {"spent_soft", "not json", receivedDec9, dec9, std::nullopt, std::nullopt},
           // Properties of the wrong kind, or amounts no game sends, are no facts.
           {"spent_soft", R"({"time":"2026-12-01 10:00:00","event_properties":{"count":"5","purchase":7}})", receivedDec9,
            dec1, std::nullopt, "7"},
           {"spent_soft", R"({"time":"2026-12-01 10:00:00","event_properties":{"count":1.5,"purchase":true}})",
            receivedDec9, dec1, std::nullopt, std::nullopt},
           {"spent_soft", R"({"time":"2026-12-01 10:00:00","event_properties":{"count":10000000000}})", receivedDec9, dec1,
            std::nullopt, std::nullopt},
           {"spent_soft", R"({"time":"2026-12-01 10:00:00","event_properties":{"count":-1000000000}})", receivedDec9, dec1,
            -1000000000, std::nullopt},
           // Kinds the dashboard does not read keep their day only.
           {"roulette_start", R"({"time":"2026-12-01 10:00:00","event_properties":{"multiplier":3}})", receivedDec9, dec1,
            std::nullopt, std::nullopt},
       }) {
    SCOPED_TRACE(std::string(c.type) + " " + c.json);
    const EventFacts facts = ReadEventFacts(c.type, c.json, c.receivedAt);
    EXPECT_EQ(facts.day, c.day);
    EXPECT_EQ(facts.amount, c.amount);
    EXPECT_EQ(facts.item, c.item);
  }
}

TEST(EventFactsTest, DaysAreReadOnlyAsRealDaysInTheirForm) {
  EXPECT_EQ(ParseDay("1970-01-01"), 0);
  EXPECT_EQ(ParseDay("1969-12-31"), -1);
  // 19723 days lead up to 2024-01-01, and 31 + 28 more to the leap day.
  EXPECT_EQ(ParseDay("2024-02-29"), 19782);
  EXPECT_EQ(DayText(19782), "2024-02-29");
  EXPECT_EQ(DayText(-1), "1969-12-31");
  // Some of these would slip past a lenient number parser, such as the sign in "+026" or the
  // one-digit month; others have the right form but name no real day, as 2026 is not a leap year.
  for (const char* bad : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-1-01", "2026-01-1", " 2026-01-01",
                          "2026-01-01 ", "2026/01/01", "+026-01-01", "2026-01-0x", "", "20260101"}) {
    EXPECT_FALSE(ParseDay(bad)) << bad;
  }
}

}  // namespace
}  // namespace server
