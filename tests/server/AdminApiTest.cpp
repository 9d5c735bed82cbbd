// Who may open the dashboard and its figures, over real HTTP on loopback, on every test store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <string>

#include "server/Server.h"
#include "server/ServerLog.h"
#include "server/store/Store.h"
#include "tests/engine/data/TempDir.h"
#include "tests/server/DashboardFixture.h"
#include "tests/server/TestStores.h"

namespace server {
namespace {

using nlohmann::json;
using testing::HasSubstr;
using testing::Not;

// Asks a running server for the dashboard over HTTP and judges it by status, headers and JSON. The
// fixture fills a fresh store with known analytics events, and a test then starts a Server on it,
// often with altered Options; the suite repeats for the store kinds that TestStoreKinds gives. Two
// gates are checked. The client's address decides whether there is a dashboard at all, with 404
// for the rest, and the key decides whether the figures come, with 401 for a wrong one and 429
// once there were too many.
constexpr char AdminKey[] = "admin-key-of-the-dashboard-tests";
// The stored days stay first: the test of bad days skips them by position, because they take no
// range.
const char* const Figures[] = {"/admin/v1/days", "/admin/v1/funnel", "/admin/v1/retention", "/admin/v1/loading",
                               "/admin/v1/economy", "/admin/v1/claims"};

httplib::Headers WithKey(const std::string& key) { return {{"Authorization", "Bearer " + key}}; }

class AdminApiTest : public testing::TestWithParam<std::string> {
 protected:
  AdminApiTest() : uri(FreshStoreUri(GetParam(), dir)) {
    // This handle is used just to fill the store and is gone when the constructor ends; the server
    // opens the same uri by itself. Migrate comes before the events are added, as the store is
    // fresh.
    const auto store = OpenStore(uri);
    store->Migrate();
    store->AddAnalyticsEvents(DashboardFixtureEvents());
  }

  ServerOptions Options() const {
    // The tests connect from loopback, which is listed as a proxy, so that the server takes the
    // client's address from the X-Real-IP header they send.
    return {.db = uri, .content = HEARTLINE_CONTENT_DIR, .trustedProxies = {"127.0.0.1"}, .adminKey = AdminKey};
  }

  void Start(const ServerOptions& options) {
    // The old client goes before its server. The new Server is constructed while the old one still
    // exists, and the assignment then destroys the old one before the new one starts. The client
    // is made last, from the address of the started server.
    client.reset();
    server = std::make_unique<Server>(options);
    server->Start();
    client = std::make_unique<httplib::Client>(server->BaseUrl());
  }

  int Status(const std::string& path, httplib::Headers headers = {}) {
    const auto answer = client->Get(path, headers);
    // 0 means that no answer came, which cannot pass for an HTTP status.
    return answer ? answer->status : 0;
  }

  // Declared before uri, whose initialiser already uses it.
  engine::TempDir dir;
  std::string uri;
  std::unique_ptr<Server> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_P(AdminApiTest, WithoutAKeyThereIsNoDashboard) {
  ServerOptions options = Options();
  options.adminKey.clear();
  Start(options);
  EXPECT_EQ(Status("/admin/"), 404);
  EXPECT_EQ(Status("/admin/chart.js"), 404);
  // Even the key used elsewhere gets 404 here and not 401, so the answer does not tell that a key
  // is lacking.
  for (const char* path : Figures) EXPECT_EQ(Status(path, WithKey(AdminKey)), 404) << path;
}

TEST_P(AdminApiTest, ThePageNeedsNoKeyAndTheFiguresNeedTheRightOne) {
  Start(Options());
  const auto page = client->Get("/admin/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_THAT(page->body, HasSubstr("<script src=\"/admin/dashboard.js\"></script>"));
  EXPECT_EQ(Status("/admin/dashboard.js"), 200);
  for (const char* path : Figures) {
    SCOPED_TRACE(path);
    // No header, an empty key, the beginning of the key, the key with one character too many, and
    // the key without its scheme. The third and fourth would get by a check that compared only the
    // length both have in common.
    for (const httplib::Headers& wrong : {httplib::Headers{}, WithKey(""), WithKey("admin-key"),
                                          WithKey(std::string(AdminKey) + "x"), httplib::Headers{{"Authorization", AdminKey}}}) {
      const auto refused = client->Get(path, wrong);
      ASSERT_TRUE(refused);
      EXPECT_EQ(refused->status, 401);
      EXPECT_EQ(refused->get_header_value("WWW-Authenticate"), "Bearer");
    }
    // A fresh server, so that the wrong keys above do not run into their limit.
    Start(Options());
    const auto answer = client->Get(path, WithKey(AdminKey));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200) << answer->body;
    EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json");
  }
}

TEST_P(AdminApiTest, TheFiguresComeForTheRangeAskedForOrTheWholeStoredOne) {
  Start(Options());
  EXPECT_EQ(json::parse(client->Get("/admin/v1/days", WithKey(AdminKey))->body),
            json({{"first", "2026-12-01"}, {"last", "2026-12-09"}}));
  const json whole = json::parse(client->Get("/admin/v1/funnel", WithKey(AdminKey))->body);
  EXPECT_EQ(whole["from"], "2026-12-01");
  EXPECT_EQ(whole["to"], "2026-12-09");
  EXPECT_EQ(whole["players"], 10);
  // The same day at both ends asks for that one day, so both ends belong to the range: 3 of the 10
  // players.
  const json second = json::parse(client->Get("/admin/v1/funnel?from=2026-12-02&to=2026-12-02", WithKey(AdminKey))->body);
  EXPECT_EQ(second["players"], 3);
  // With to left out, the range runs up to the last stored day.
  const json fromSecond = json::parse(client->Get("/admin/v1/retention?from=2026-12-02", WithKey(AdminKey))->body);
  EXPECT_EQ(fromSecond["to"], "2026-12-09");
  EXPECT_EQ(fromSecond["players"], 4);
}

TEST_P(AdminApiTest, ABadDayIsRefusedNamingItsParameter) {
  Start(Options());
  struct Case {
    const char* query;
    // The quotation marks belong to the text looked for, so that a plain "to" in the sentence does
    // not count as the parameter's name.
    const char* named;
  };
  // A month that does not exist, a word, a day of one digit, an empty day, and a range that ends
  // before it begins; the last is blamed on its end.
  for (const Case& c : {Case{"from=2026-13-01", "\"from\""}, Case{"from=yesterday&to=2026-12-02", "\"from\""},
                        Case{"to=2026-12-1", "\"to\""}, Case{"from=2026-12-01&to=", "\"to\""},
                        Case{"from=2026-12-05&to=2026-12-04", "\"to\""}}) {
    for (const char* path : std::span(Figures).subspan(1)) {  // all but the stored days, which take no range
      SCOPED_TRACE(std::string(path) + "?" + c.query);
      const auto answer = client->Get(std::string(path) + "?" + c.query, WithKey(AdminKey));
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->status, 400);
      // An answer without an error field gives "" here and fails the match instead of throwing.
      EXPECT_THAT(json::parse(answer->body).value("error", ""), HasSubstr(c.named));
    }
  }
}

// Behind the proxy every peer is loopback: the client it names decides.
TEST_P(AdminApiTest, OnlyThisMachineAndTheAddressesNamedMayOpenIt) {
  const httplib::Headers away{{"X-Real-IP", "198.51.100.7"}};
  Start(Options());
  EXPECT_EQ(Status("/admin/", away), 404);
  httplib::Headers awayWithKey = WithKey(AdminKey);
  awayWithKey.emplace("X-Real-IP", "198.51.100.7");
  // The right key does not help from elsewhere: the address is judged first, and the answer is the
  // same 404.
  for (const char* path : Figures) EXPECT_EQ(Status(path, awayWithKey), 404) << path;
  EXPECT_EQ(Status("/admin/v1/funnel", {{"X-Real-IP", "127.0.0.1"}, {"Authorization", std::string("Bearer ") + AdminKey}}),
            200);

  ServerOptions options = Options();
  // Written as an IPv6-mapped address while the header gives plain IPv4: the two must be taken for
  // the same client. Its neighbour below stays out.
  options.adminClients = {"::ffff:198.51.100.7"};
  Start(options);
  EXPECT_EQ(Status("/admin/", away), 200);
  EXPECT_EQ(Status("/admin/v1/funnel", awayWithKey), 200);
  EXPECT_EQ(Status("/admin/", {{"X-Real-IP", "198.51.100.8"}}), 404);
}

TEST_P(AdminApiTest, TooManyWrongKeysShutTheClientOutEvenWithTheRightOne) {
  ServerOptions options = Options();
  options.adminWrongKeysPerMinute = 3;
  Start(options);
  // Three wrong keys are still answered 401 and use up the limit, so the fourth request gets 429
  // whatever its key.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Status("/admin/v1/funnel", WithKey("guess-" + std::to_string(i))), 401);
  const auto refused = client->Get("/admin/v1/funnel", WithKey(AdminKey));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  EXPECT_FALSE(refused->get_header_value("Retry-After").empty());
  // Another client is not held up by them.
  EXPECT_EQ(Status("/admin/v1/funnel", {{"X-Real-IP", "127.0.0.2"}, {"Authorization", std::string("Bearer ") + AdminKey}}),
            200);
}

TEST_P(AdminApiTest, TheKeyNeverReachesTheLog) {
  std::ostringstream logged;
  const auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(logged);
  // The logger outlives this test, while the stream is local, so the sink has to come off again
  // before the test ends.
  ServerLog().sinks().push_back(sink);
  Start(Options());
  EXPECT_EQ(Status("/admin/v1/funnel", WithKey(AdminKey)), 200);
  EXPECT_EQ(Status("/admin/v1/funnel", WithKey(std::string(AdminKey) + "-wrong")), 401);
  // Client and server end first, so that no request is still being logged when the sink is removed
  // and the text is read.
  client.reset();
  server.reset();
  ServerLog().sinks().pop_back();
  EXPECT_THAT(logged.str(), HasSubstr("GET /admin/v1/funnel 200"));
  // Looking for the first 12 characters also finds a key that was logged cut short, and the wrong
  // key too, since it begins the same way.
  EXPECT_THAT(logged.str(), Not(HasSubstr(std::string(AdminKey).substr(0, 12))));
}

TEST_P(AdminApiTest, WithoutTheChartLibraryThePageStillLoads) {
  ServerOptions options = Options();
  // Nothing creates this file in the temporary folder, so the server has no library to send; it
  // still answers 200, with a script that has no Chart in it.
  options.chartScript = dir / "no-chart.js";
  Start(options);
  const auto chart = client->Get("/admin/chart.js");
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->status, 200);
  EXPECT_THAT(chart->body, Not(HasSubstr("Chart")));
}

// The store kind becomes part of the test's name, so the kinds must differ and hold only
// characters GoogleTest accepts there.
std::string StoreName(const testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Stores, AdminApiTest, testing::ValuesIn(TestStoreKinds()), StoreName);

}  // namespace
}  // namespace server
