// The heartline-server executable: what it prints, where its secrets come from, how it stops.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "server/store/Store.h"
#include "tests/engine/data/TempDir.h"
#include "tests/server/TestStores.h"
#include "tests/support/ChildProcess.h"

namespace server {
namespace {

// Real seconds the server may take to print a line or to stop.
constexpr auto Limit = std::chrono::seconds(60);

ChildProcess::Clock::time_point Deadline() { return ChildProcess::Clock::now() + Limit; }

class MainTest : public testing::TestWithParam<int> {};

TEST_P(MainTest, PrintsWhereItListensTakesItsSecretsFromTheEnvironmentAndStopsOnTheSignal) {
  engine::TempDir dir;
  ChildProcess process({HEARTLINE_SERVER_EXE, "--port", "0", "--db", "sqlite:" + (dir / "heartline.db").string()},
                       {"HEARTLINE_PLATFORM_SECRET=platform-secret-from-the-environment",
                        "HEARTLINE_ANALYTICS_KEY=analytics-key-from-the-environment",
                        "HEARTLINE_ADMIN_KEY=admin-key-from-the-environment"});

  const std::string line = process.ReadLine(Deadline()).value_or("");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(line, match, std::regex("listening on (http://127\\.0\\.0\\.1:[1-9][0-9]*)"))) << line;
  httplib::Client client(match[1].str());

  const auto time = client.Get("/v1/time");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->status, 200);
  const auto handshake = client.Post("/v1/handshake", {{"Authorization", "Bearer platform-secret-from-the-environment"}},
                                     R"({"user_id": "u1"})", "application/json");
  ASSERT_TRUE(handshake);
  EXPECT_EQ(handshake->status, 200);
  const auto events = client.Post("/v1/analytics/events", {{"X-Api-Key", "analytics-key-from-the-environment"}},
                                  R"({"user_id": "u1", "events": []})", "application/json");
  ASSERT_TRUE(events);
  EXPECT_EQ(events->status, 200);
  const auto clock = client.Post("/admin/v1/clock", R"({"offset_seconds": 60})", "application/json");
  ASSERT_TRUE(clock);
  EXPECT_EQ(clock->status, 404);  // no --dev
  const auto days = client.Get("/admin/v1/days", {{"Authorization", "Bearer admin-key-from-the-environment"}});
  ASSERT_TRUE(days);
  EXPECT_EQ(days->status, 200);

  process.Signal(GetParam());
  EXPECT_EQ(process.Wait(Deadline()), std::optional(0));
  EXPECT_EQ(process.ReadLine(Deadline()), std::nullopt);  // its stdout closed
}

// The second server finds the port taken before it opens the database, so it leaves no file behind.
TEST(MainPortTest, ASecondServerOnATakenPortExitsBeforeItCreatesAnyFile) {
  engine::TempDir dir;
  ChildProcess first({HEARTLINE_SERVER_EXE, "--port", "0", "--db", "sqlite:" + (dir / "first.db").string()});
  const std::string line = first.ReadLine(Deadline()).value_or("");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(line, match, std::regex("listening on http://127\\.0\\.0\\.1:([0-9]+)"))) << line;

  const auto second = dir / "second.db";
  ChildProcess process({HEARTLINE_SERVER_EXE, "--port", match[1].str(), "--db", "sqlite:" + second.string()});
  EXPECT_EQ(process.Wait(Deadline()), std::optional(1));
  EXPECT_FALSE(std::filesystem::exists(second));
}

std::string SignalName(const testing::TestParamInfo<int>& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; }

INSTANTIATE_TEST_SUITE_P(Signals, MainTest, testing::Values(SIGTERM, SIGINT), SignalName);

// Behind the trusted proxy, the client it names may open the dashboard once --admin-from names it.
TEST(MainAdminTest, TakesTheDashboardsAddressesFromItsFlags) {
  engine::TempDir dir;
  ChildProcess process({HEARTLINE_SERVER_EXE, "--port", "0", "--db", "sqlite:" + (dir / "heartline.db").string(),
                        "--trusted-proxy", "127.0.0.1", "--admin-from", "198.51.100.7", "--chart-js",
                        (dir / "none.js").string()},
                       {"HEARTLINE_ADMIN_KEY=admin-key"});
  const std::string line = process.ReadLine(Deadline()).value_or("");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(line, match, std::regex("listening on (http://127\\.0\\.0\\.1:[1-9][0-9]*)"))) << line;
  httplib::Client client(match[1].str());
  const auto status = [&](const char* clientAddress) {
    const auto answer = client.Get("/admin/v1/days", {{"Authorization", "Bearer admin-key"}, {"X-Real-IP", clientAddress}});
    return answer ? answer->status : 0;
  };
  EXPECT_EQ(status("198.51.100.7"), 200);
  EXPECT_EQ(status("198.51.100.8"), 404);
  const auto chart = client.Get("/admin/chart.js");
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->body.find("Chart"), std::string::npos);  // the library given is not there
}

// The limits' flags reach the server: behind the trusted proxy each client named has its own count.
TEST(MainLimitsTest, TakesTheTrustedProxyAndTheSignInLimitFromItsFlags) {
  engine::TempDir dir;
  ChildProcess process({HEARTLINE_SERVER_EXE, "--port", "0", "--db", "sqlite:" + (dir / "heartline.db").string(),
                        "--trusted-proxy", "192.0.2.1", "--trusted-proxy", "127.0.0.1",
                        "--signin-limit-per-address", "1"});
  const std::string line = process.ReadLine(Deadline()).value_or("");
  ASSERT_TRUE(line.starts_with("listening on ")) << line;
  httplib::Client client(line.substr(std::string("listening on ").size()));
  const auto signIn = [&](const std::string& device, const std::string& address) {
    const auto answer = client.Post("/platform/v1/signin", {{"X-Real-IP", address}},
                                    R"({"device_id": ")" + device + R"(", "device_secret": "s"})", "application/json");
    return answer ? answer->status : 0;
  };
  EXPECT_EQ(signIn("phone-1", "198.51.100.1"), 200);
  EXPECT_EQ(signIn("phone-2", "198.51.100.1"), 429);
  EXPECT_EQ(signIn("phone-3", "198.51.100.2"), 200);
}

// Saves that could not be trusted stop the server before it says it listens.
TEST(MainStoreTest, ADamagedDatabaseStopsItBeforeListening) {
  engine::TempDir dir;
  const std::string db = SqliteFileWithSaves(dir);
  DamageSqliteFile(dir / "heartline.db");
  ChildProcess process({HEARTLINE_SERVER_EXE, "--port", "0", "--db", db});
  EXPECT_EQ(process.ReadLine(Deadline()), std::nullopt);
  EXPECT_EQ(process.Wait(Deadline()), std::optional(1));
}

// More events than one page of the printout holds, so that paging shows too.
TEST(MainPrintTest, PrintsTheStoredAnalyticsEventsInOrderAndExits) {
  engine::TempDir dir;
  const std::string db = "sqlite:" + (dir / "heartline.db").string();
  {
    const auto store = OpenStore(db);
    store->Migrate();
    std::vector<AnalyticsEvent> batch;
    for (int i = 1; i <= 1500; ++i) {
      batch.push_back({i % 2 ? "u\"1" : "", "e" + std::to_string(i), R"({"event_type":"e)" + std::to_string(i) + R"("})", i});
    }
    store->AddAnalyticsEvents(batch);
  }
  ChildProcess process({HEARTLINE_SERVER_EXE, "--db", db, "--print-analytics"});

  for (int i = 1; i <= 1500; ++i) {
    const std::string user = i % 2 ? R"("u\"1")" : R"("")";
    const std::string expected = R"({"id":)" + std::to_string(i) + R"(,"user_id":)" + user + R"(,"received_at":)" +
                                 std::to_string(i) + R"(,"event":{"event_type":"e)" + std::to_string(i) + R"("}})";
    ASSERT_EQ(process.ReadLine(Deadline()), std::optional(expected)) << i;
  }
  EXPECT_EQ(process.ReadLine(Deadline()), std::nullopt);
  EXPECT_EQ(process.Wait(Deadline()), std::optional(0));
}

}  // namespace
}  // namespace server
