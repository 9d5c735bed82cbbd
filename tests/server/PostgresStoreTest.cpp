// What only the PostgreSQL store has to get right: its URI, the schema it keeps to, its pool of
// connections under concurrent callers, and bound parameters. The cases that need a database run
// under scripts/with-postgres, which sets HEARTLINE_TEST_POSTGRES.

#include "server/store/PostgresStore.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <random>
#include <string>
#include <vector>

namespace server {
namespace {

std::string WithParameter(std::string uri, const std::string& parameter) {
  uri += uri.find('?') == std::string::npos ? '?' : '&';
  return uri + parameter;
}

// Runs `call` on `count` threads at once and returns what each returned (rethrowing any failure).
template <typename Call>
auto OnThreads(int count, Call call) {
  std::vector<std::future<decltype(call(0))>> futures;
  for (int i = 0; i < count; ++i) futures.push_back(std::async(std::launch::async, call, i));
  std::vector<decltype(call(0))> results;
  for (auto& future : futures) results.push_back(future.get());
  return results;
}

struct UriCase {
  const char* uri;
  const char* password;
};

// Port 1 refuses at once, so these need no database.
const UriCase PasswordCases[] = {
    {"postgresql://heartline:Secret-Password-1@127.0.0.1:1/heartline", "Secret-Password-1"},
    {"postgres://heartline@127.0.0.1:1/heartline?password=Secret-Password-2&sslmode=disable",
     "Secret-Password-2"},
    // libpq quotes a malformed URI's part in its message.
    {"postgresql://heartline:Bad%ZZSecret@127.0.0.1:1/heartline", "Bad%ZZSecret"},
};

TEST(PostgresStoreUriTest, ErrorsMaskThePassword) {
  for (const UriCase& c : PasswordCases) {
    try {
      OpenPostgresStore(c.uri);
      ADD_FAILURE() << "opened " << c.password;
    } catch (const StoreError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.find(c.password), std::string::npos) << message;
      EXPECT_NE(message.find("***"), std::string::npos) << message;
    }
  }
}

TEST(PostgresStoreUriTest, RefusesSchemaNamesThatAreNotPlainIdentifiers) {
  const std::string schemas[] = {"", "saves;drop", "x%22y", "1st", "name with space", std::string(64, 's')};
  for (const std::string& schema : schemas) {
    try {
      OpenPostgresStore("postgresql://127.0.0.1:1/heartline?schema=" + schema);
      ADD_FAILURE() << "opened schema " << schema;
    } catch (const StoreError& error) {
      // Refused before connecting: the message is about the name, not the unreachable port.
      EXPECT_NE(std::string(error.what()).find("schema"), std::string::npos) << error.what();
    }
  }
}

TEST(PostgresStoreUriTest, RefusesOtherSchemes) {
  EXPECT_THROW(OpenPostgresStore("sqlite:heartline.db"), StoreError);
}

class PostgresStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* uri = std::getenv("HEARTLINE_TEST_POSTGRES");
    if (!uri || !*uri) GTEST_SKIP() << "HEARTLINE_TEST_POSTGRES is not set (run under scripts/with-postgres)";
    _uri = uri;
    _schema = FreshSchema();
    store = Open(_schema);
    store->Migrate();
  }

  // Each case gets its own schema, so test processes running at once never meet.
  static std::string FreshSchema() {
    static std::mt19937_64 random{std::random_device{}()};
    return "test_" + std::to_string(random());
  }

  std::unique_ptr<Store> Open(const std::string& schema, const std::string& extra = {}) const {
    std::string uri = WithParameter(_uri, "schema=" + schema);
    return OpenPostgresStore(extra.empty() ? uri : WithParameter(uri, extra));
  }

  // A connection of our own, outside the store, to act on its sessions.
  void Run(const char* sql, const std::string& parameter) const {
    PGconn* conn = PQconnectdb(_uri.c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    const char* values[] = {parameter.c_str()};
    PGresult* result = PQexecParams(conn, sql, 1, nullptr, values, nullptr, nullptr, 0);
    EXPECT_EQ(PQresultStatus(result), PGRES_TUPLES_OK) << PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(conn);
  }

  std::string _uri;
  std::string _schema;
  std::unique_ptr<Store> store;
};

TEST_F(PostgresStoreTest, SchemasKeepStoresApart) {
  const std::unique_ptr<Store> other = Open(FreshSchema());
  other->Migrate();
  store->StoreSave("u1", R"({"who":"first"})", 100);
  EXPECT_EQ(other->LoadSave("u1"), std::nullopt);
  other->StoreSave("u1", R"({"who":"second"})", 100);
  other->AddAnalyticsEvents({{"u1", "Launch", "{}", 100}});
  EXPECT_EQ(store->LoadSave("u1"), R"({"who":"first"})");
  EXPECT_EQ(store->CountAnalyticsEvents(), 0);
}

TEST_F(PostgresStoreTest, ServersStartingTogetherAllMigrate) {
  const std::string schema = FreshSchema();
  OnThreads(8, [&](int) {
    Open(schema)->Migrate();
    return true;
  });
  const std::unique_ptr<Store> migrated = Open(schema);
  migrated->StoreSave("u1", "{}", 1);
  EXPECT_EQ(migrated->LoadSave("u1"), "{}");
}

TEST_F(PostgresStoreTest, TextRoundTripsByteForByte) {
  const std::string cases[] = {
      R"({"name":"Анна","note":"O'Brien \\ \"quoted\" $1 '); DROP TABLE saves; --"})",
      std::string(1 << 20, 'x'),
      "",
  };
  for (const std::string& state : cases) {
    store->StoreSave("u1", state, 100);
    EXPECT_EQ(store->LoadSave("u1"), state) << state.substr(0, 40);
  }
}

// Text is sent with its length: a NUL reaches the server, which refuses it, instead of the save
// being cut short at it.
TEST_F(PostgresStoreTest, ANulIsRefusedAndTheStoredSaveStays) {
  store->StoreSave("u1", R"({"day":1})", 100);
  EXPECT_THROW(store->StoreSave("u1", std::string("{\"day\":2}\0tail", 14), 200), StoreError);
  EXPECT_EQ(store->LoadSave("u1"), R"({"day":1})");
}

TEST_F(PostgresStoreTest, AFailedAnalyticsBatchStoresNothing) {
  const std::vector<AnalyticsEvent> broken = {
      {"u1", "Launch", "{}", 100}, {"u1", "Spin", std::string("{\0}", 3), 100}, {"u1", "Quit", "{}", 100}};
  EXPECT_THROW(store->AddAnalyticsEvents(broken), StoreError);
  EXPECT_EQ(store->CountAnalyticsEvents(), 0);
  // The connection that failed mid-transaction serves the next batch cleanly.
  store->AddAnalyticsEvents({{"u1", "Launch", "{}", 100}, {"u1", "Quit", "{}", 101}});
  EXPECT_EQ(store->CountAnalyticsEvents(), 2);
}

// More callers than the pool has connections: they wait their turn, none is lost.
TEST_F(PostgresStoreTest, ManyPlayersSaveAtOnce) {
  const std::vector<bool> readBack = OnThreads(50, [&](int i) {
    const std::string user = "user-" + std::to_string(i);
    for (int round = 0; round < 5; ++round) store->StoreSave(user, user + "/" + std::to_string(round), round);
    return store->LoadSave(user) == user + "/4";
  });
  EXPECT_EQ(std::count(readBack.begin(), readBack.end(), false), 0);
}

TEST_F(PostgresStoreTest, ALostConnectionIsReplaced) {
  const std::string application = "heartline-" + _schema;
  const std::unique_ptr<Store> watched = Open(_schema, "application_name=" + application);
  watched->StoreSave("u1", R"({"day":1})", 100);
  Run("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE application_name = $1", application);
  EXPECT_THROW(watched->LoadSave("u1"), StoreError);
  EXPECT_EQ(watched->LoadSave("u1"), R"({"day":1})");
}

}  // namespace
}  // namespace server
