// The store contract, on every test store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/store/Store.h"
#include "tests/engine/data/TempDir.h"
#include "tests/server/TestStores.h"

namespace server {
namespace {

using testing::HasSubstr;
using testing::Not;

// Gives each test a database of its own and an open store on it. The members are declared in the
// order they need each other: `uri` is made from `dir`, and Opened() reads `uri`. They are
// destroyed in reverse, so the store closes before `dir` goes.
class StoreTest : public testing::TestWithParam<std::string> {
 protected:
  StoreTest() : uri(FreshStoreUri(GetParam(), dir)), store(Opened()) {}

  // Opens the same `uri` on every call, so that a test which assigns `store = Opened()` goes on
  // with the data stored so far. The new store is opened and migrated before the assignment
  // destroys the old one: both are open for a moment, and Migrate() has to accept a database that
  // is already migrated.
  std::unique_ptr<Store> Opened() const {
    auto opened = OpenStore(uri);
    opened->Migrate();
    return opened;
  }

  engine::TempDir dir;
  std::string uri;
  std::unique_ptr<Store> store;
};

TEST_P(StoreTest, ADeviceIsAddedOnce) {
  EXPECT_FALSE(store->FindDevice("phone"));
  EXPECT_TRUE(store->AddDevice({"phone", "hash-1", "user-1"}));
  // The refused call brings another hash and another user, so the checks below also show that it
  // overwrote nothing.
  EXPECT_FALSE(store->AddDevice({"phone", "hash-2", "user-2"}));

  const auto device = store->FindDevice("phone");
  ASSERT_TRUE(device);
  EXPECT_EQ(device->deviceId, "phone");
  EXPECT_EQ(device->secretHash, "hash-1");
  EXPECT_EQ(device->userId, "user-1");
}

TEST_P(StoreTest, OfConcurrentFirstSignInsOfADeviceOneWins) {
  constexpr int threads = 8;
  std::atomic<int> added = 0;
  std::vector<std::thread> signIns;
  for (int i = 0; i < threads; ++i) {
    // `i` is captured by value because the loop goes on changing it while the threads run. The
    // rest is captured by reference, which holds because all threads are joined before the locals
    // go.
    signIns.emplace_back([&, i] {
      // The threads share the device id and differ in hash and user. A store that looked the
      // device up first and inserted it in a second, separate step could return true to several of
      // them.
      if (store->AddDevice({"phone", "hash-" + std::to_string(i), "user-" + std::to_string(i)})) ++added;
    });
  }
  for (auto& signIn : signIns) signIn.join();
  EXPECT_EQ(added, 1);
  EXPECT_TRUE(store->FindDevice("phone"));
}

TEST_P(StoreTest, ACredentialIsFoundForItsKindUntilItExpires) {
  store->AddCredential(CredentialKind::GameToken, "token-hash", "user-1", 1000);
  store->AddCredential(CredentialKind::PlatformSession, "session-hash", "user-2", 2000);

  struct Case {
    CredentialKind kind;
    const char* hash;
    UnixSeconds now;
    std::optional<std::string> user;
  };
  // A credential is found only by its own kind and before its expiry: "token-hash", which expires
  // at 1000, is found at 999 and not at 1000. The cases with the wrong kind ask at time 0, when
  // nothing has expired, so only the kind can be what rules them out.
  for (const Case& c : {
           Case{CredentialKind::GameToken, "token-hash", 999, "user-1"},
           Case{CredentialKind::GameToken, "token-hash", 1000, std::nullopt},  // dead at its deadline
           Case{CredentialKind::PlatformSession, "token-hash", 0, std::nullopt},
           Case{CredentialKind::PlatformSession, "session-hash", 1999, "user-2"},
           Case{CredentialKind::PlatformSession, "session-hash", 2001, std::nullopt},
           Case{CredentialKind::GameToken, "session-hash", 0, std::nullopt},
           Case{CredentialKind::GameToken, "unknown-hash", 0, std::nullopt},
       }) {
    EXPECT_EQ(store->FindCredentialUser(c.kind, c.hash, c.now), c.user) << c.hash << " at " << c.now;
  }
}

TEST_P(StoreTest, ASaveIsReplacedKeptAsTextAndOutlivesTheStore) {
  const std::string big = R"({"stringValues":{"note":")" + std::string(900'000, 'x') + R"("}})";
  store->StoreSave("user-1", R"({"a":1})", 10);
  // The two spaces, the escaped quotes and the non-ASCII letters would not all survive a store
  // that parses the JSON and writes it anew. The comparison below is byte for byte.
  store->StoreSave("user-1", R"({"name":"Ёлка \"1\"",  "a":2})", 20);
  store->StoreSave("user-2", big, 20);

  // Reading through a newly opened store shows that the saves are in the database and not just in
  // the memory of the first one.
  store = Opened();

  EXPECT_EQ(store->LoadSave("user-1"), R"({"name":"Ёлка \"1\"",  "a":2})");
  EXPECT_EQ(store->LoadSave("user-2"), big);
  EXPECT_EQ(store->LoadSave("user-3"), std::nullopt);
}

TEST_P(StoreTest, ConcurrentSavesOfManyPlayersAreEachKept) {
  constexpr int players = 40, savesEach = 5;
  {
    // The threads are joined at the end of this block, so the reads below start after every save
    // has returned.
    std::vector<std::jthread> threads;
    for (int p = 0; p < players; ++p) {
      threads.emplace_back([&, p] {
        // One thread makes all the saves of its player in turn, so the order within a player is
        // fixed and the last one, with "i":5, must be what is kept. Only saves of different
        // players overlap.
        for (int i = 1; i <= savesEach; ++i) {
          store->StoreSave("user-" + std::to_string(p), R"({"p":)" + std::to_string(p) + R"(,"i":)" + std::to_string(i) + "}", i);
        }
      });
    }
  }
  for (int p = 0; p < players; ++p) {
    EXPECT_EQ(store->LoadSave("user-" + std::to_string(p)),
              R"({"p":)" + std::to_string(p) + R"(,"i":)" + std::to_string(savesEach) + "}");
  }
}

TEST_P(StoreTest, AnalyticsEventsAreAppendedInBatches) {
  const std::vector<AnalyticsEvent> batch = {{"user-1", "a", R"({"event_type":"a"})", 5},
                                             {"user-1", "b", R"({"event_type":"b","time":"x"})", 5}};
  store->AddAnalyticsEvents(batch);
  // An empty batch is accepted and adds nothing. Storing the same batch again adds it again, as
  // equal events are not merged: 2 + 0 + 2 = 4.
  store->AddAnalyticsEvents({});
  store->AddAnalyticsEvents(batch);
  EXPECT_EQ(store->CountAnalyticsEvents(), 4);
}

// Read back page by page, the events come in the order they were stored, each exactly once, as
// they were stored, also after the store was opened again.
TEST_P(StoreTest, AnalyticsEventsReadBackInTheOrderStored) {
  // The times run 7, 5, 6, 9, 9 and the users are out of order as well, so sorting by either would
  // not give the "bacde" expected below.
  store->AddAnalyticsEvents({{"user-2", "b", R"({"event_type":"b"})", 7}, {"user-1", "a", R"({"event_type":"a"})", 5}});
  store->AddAnalyticsEvents({{"", "c", R"({"event_type":"c","event_properties":{"z":1,"a":"Ёлка"}})", 6}});
  store->AddAnalyticsEvents({{"user-1", "d", "{}", 9}, {"user-1", "e", "{}", 9}});
  store = Opened();

  std::vector<StoredAnalyticsEvent> read;
  // Starting at 0 reads from the beginning, which needs every id to be above 0.
  std::int64_t after = 0;
  // Each page starts after the last id of the one before, and an empty page ends the loop. Filled
  // to the limit of 2, the pages for five events hold 2, 2, 1 and 0.
  for (auto page = store->ReadAnalyticsEvents(after, 2); !page.empty(); page = store->ReadAnalyticsEvents(after, 2)) {
    EXPECT_LE(page.size(), 2u);
    after = page.back().id;
    read.insert(read.end(), page.begin(), page.end());
  }

  // An assertion that ends the test, because the lines below index into `read`.
  ASSERT_EQ(read.size(), 5u);
  std::string types;
  for (std::size_t i = 0; i < read.size(); ++i) {
    types += read[i].event.eventType;
    if (i > 0) {
      EXPECT_GT(read[i].id, read[i - 1].id);
    }
  }
  EXPECT_EQ(types, "bacde");
  EXPECT_EQ(read[0].event.userId, "user-2");
  EXPECT_EQ(read[0].event.receivedAt, 7);
  EXPECT_EQ(read[2].event.userId, "");
  EXPECT_EQ(read[2].event.eventJson, R"({"event_type":"c","event_properties":{"z":1,"a":"Ёлка"}})");
  // The id passed in is itself excluded, so nothing follows the last event.
  EXPECT_TRUE(store->ReadAnalyticsEvents(read.back().id, 10).empty());
}

TEST_P(StoreTest, ExpiredCredentialsArePurgedInSteps) {
  store->AddCredential(CredentialKind::GameToken, "dead-1", "user-1", 100);
  store->AddCredential(CredentialKind::PlatformSession, "dead-2", "user-1", 200);
  store->AddCredential(CredentialKind::GameToken, "dead-3", "user-2", 300);  // dead at its deadline
  store->AddCredential(CredentialKind::GameToken, "live-1", "user-1", 301);
  store->AddCredential(CredentialKind::PlatformSession, "live-2", "user-2", 5000);

  // At time 300 three credentials have expired, those with deadlines 100, 200 and 300. With at
  // most 2 deleted per call, the calls return 2, 1 and 0. The limit covers both kinds together,
  // and the deadline 301 is the first to survive.
  EXPECT_EQ(store->DeleteExpiredCredentials(300, 2), 2);
  EXPECT_EQ(store->DeleteExpiredCredentials(300, 2), 1);
  EXPECT_EQ(store->DeleteExpiredCredentials(300, 2), 0);

  // Asked at time 0, every credential still stored is found.
  EXPECT_EQ(store->FindCredentialUser(CredentialKind::GameToken, "dead-1", 0), std::nullopt);
  EXPECT_EQ(store->FindCredentialUser(CredentialKind::PlatformSession, "dead-2", 0), std::nullopt);
  EXPECT_EQ(store->FindCredentialUser(CredentialKind::GameToken, "dead-3", 0), std::nullopt);
  EXPECT_EQ(store->FindCredentialUser(CredentialKind::GameToken, "live-1", 0), "user-1");
  EXPECT_EQ(store->FindCredentialUser(CredentialKind::PlatformSession, "live-2", 0), "user-2");
}

TEST_P(StoreTest, AnalyticsEventsBeforeTheCutoffArePurgedInSteps) {
  store->AddAnalyticsEvents({{"u", "a", "{}", 5}, {"u", "b", "{}", 6}, {"u", "c", "{}", 6}});
  store->AddAnalyticsEvents({{"u", "d", "{}", 7}, {"u", "e", "{}", 9}});

  // The cutoff itself is kept, unlike a credential's deadline: of the times 5, 6, 6, 7, 9 the
  // first three lie before 7 and go in steps of 2 and 1, and "d" at 7 stays.
  EXPECT_EQ(store->DeleteAnalyticsEventsBefore(7, 2), 2);
  EXPECT_EQ(store->DeleteAnalyticsEventsBefore(7, 2), 1);
  EXPECT_EQ(store->DeleteAnalyticsEventsBefore(7, 2), 0);

  std::string kept;
  for (const StoredAnalyticsEvent& stored : store->ReadAnalyticsEvents(0, 10)) kept += stored.event.eventType;
  EXPECT_EQ(kept, "de");
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, so the store kinds must keep to that.
std::string StoreName(const testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, testing::ValuesIn(TestStoreKinds()), StoreName);

TEST(OpenStoreTest, RefusesAddressesItDoesNotKnowWithoutEchoingThem) {
  // Only the second address holds a password, and the error must not repeat it. "sqlite:" is
  // refused because no path follows it, "heartline.db" because it has no scheme.
  for (const std::string address : {"", "mysql://admin:hunter2@db/heartline", "sqlite:", "heartline.db"}) {
    SCOPED_TRACE(address);
    try {
      OpenStore(address);
      // Reached only when OpenStore() did not throw. An exception other than StoreError is not
      // caught here and fails the test too.
      ADD_FAILURE() << "opened";
    } catch (const StoreError& error) {
      EXPECT_THAT(error.what(), Not(HasSubstr("hunter2")));
    }
  }
}

TEST(OpenStoreTest, CreatesTheFoldersOfAnSqliteFile) {
  engine::TempDir dir;
  const auto file = dir / "saves/players/heartline.db";
  OpenStore("sqlite:" + file.string())->Migrate();
  EXPECT_TRUE(std::filesystem::exists(file));
}

// Whether opening the store fails with a message that matches `message` (an extended regex),
// run in a child process as a user that file permissions hold back even when the tests run as root.
void ExpectRefusedAsUnprivilegedUser(const std::string& db, const std::string& message) {
  // The exit code tells what happened: 0 for a refusal with StoreError, 1 when the store opened, 2
  // when root could not be given up. The group is changed before the user, since a process that is
  // no longer root may not change its group.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::exit(2);
        try {
          OpenStore(db)->Migrate();
        } catch (const StoreError& error) {
          // EXPECT_EXIT matches `message` against what the child wrote to stderr, so the error
          // text has to go there.
          std::fputs(error.what(), stderr);
          std::exit(0);
        }
        std::exit(1);
      },
      testing::ExitedWithCode(0), message);
}

TEST(OpenStoreTest, RefusesAReadOnlySqliteFileNamingIt) {
  engine::TempDir dir;
  const std::string db = SqliteFileWithSaves(dir);
  // Replaces all permission bits, which leaves nobody the right to write.
  std::filesystem::permissions(dir / "heartline.db", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
  ExpectRefusedAsUnprivilegedUser(db, "cannot use " + (dir / "heartline.db").string() + ": it is read-only");
}

TEST(OpenStoreTest, RefusesADamagedSqliteFileNamingIt) {
  engine::TempDir dir;
  const std::string db = SqliteFileWithSaves(dir);
  const auto file = dir / "heartline.db";
  // The first page stays intact, so the file still looks like a database and only a check of its
  // contents can find the damage.
  DamageSqliteFile(file);
  try {
    OpenStore(db)->Migrate();
    ADD_FAILURE() << "opened";
  } catch (const StoreError& error) {
    EXPECT_THAT(error.what(), HasSubstr("cannot use " + file.string() + ": it fails SQLite's quick check"));
  }

  // Now the whole content is replaced, so not even the header is one of SQLite. Only the file name
  // is expected in the message here, not the quick check.
  std::ofstream(file, std::ios::trunc) << "not a database, only text long enough to hold a header of one";
  try {
    OpenStore(db)->Migrate();
    ADD_FAILURE() << "opened";
  } catch (const StoreError& error) {
    EXPECT_THAT(error.what(), HasSubstr("cannot use " + file.string()));
  }
}

// The saves that queue while another commits go in one transaction. One that SQLite refuses
// must fail alone; one that makes SQLite roll the transaction back fails its whole group. Either
// way a save returned exactly when it was stored. A second connection holds the write lock
// meanwhile, so that the others queue behind the first.
TEST(SqliteStoreTest, ASaveThatFailsInAGroupTakesDownOnlyWhatWasNotStored) {
  // `refusal` is the action given to RAISE in the trigger. ABORT and FAIL leave the transaction
  // open, so the other saves in it can still commit; ROLLBACK ends it and takes them along.
  struct Case {
    const char* refusal;
    bool othersKept;
  };
  for (const Case& c : {Case{"ABORT", true}, Case{"FAIL", true}, Case{"ROLLBACK", false}}) {
    SCOPED_TRACE(c.refusal);
    engine::TempDir dir;
    const auto file = dir / "heartline.db";
    const auto store = OpenStore("sqlite:" + file.string());
    store->Migrate();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The trigger is committed by itself, before BEGIN IMMEDIATE, so the store's connection sees
    // it. BEGIN IMMEDIATE then takes the write lock at once and holds it until the COMMIT below.
    const std::string trigger = std::string("CREATE TRIGGER refuse BEFORE INSERT ON saves WHEN NEW.user_id = 'refused' "
                                            "BEGIN SELECT RAISE(") + c.refusal + ", 'refused'); END; BEGIN IMMEDIATE";
    ASSERT_EQ(sqlite3_exec(other, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);

    // The refused save comes last, so that it queues behind the first instead of being it.
    constexpr int players = 20;
    std::vector<std::string> users;
    for (int p = 1; p < players; ++p) users.push_back("user-" + std::to_string(p));
    users.push_back("refused");
    // Each thread writes its own element without a lock. That is allowed for vector<char>, but not
    // for vector<bool>, which packs several elements into one byte.
    std::vector<char> saved(users.size(), 0);
    {
      std::vector<std::jthread> threads;
      for (std::size_t p = 0; p < users.size(); ++p) {
        if (users[p] == "refused") std::this_thread::sleep_for(std::chrono::milliseconds(100));
        threads.emplace_back([&, p] {
          try {
            store->StoreSave(users[p], R"({"a":1})", 1);
            saved[p] = 1;
          } catch (const StoreError& error) {
            EXPECT_THAT(error.what(), HasSubstr("refused"));
          }
        });
      }
      // Gives the refused save, which was started last, time to join the queue before the lock is
      // released.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(other);

    EXPECT_FALSE(saved.back());
    int kept = 0;
    for (std::size_t p = 0; p < users.size(); ++p) {
      // Checks both directions: a save that returned is there, and one that threw left nothing
      // behind.
      EXPECT_EQ(store->LoadSave(users[p]).has_value(), saved[p] != 0) << users[p];
      kept += saved[p];
    }
    if (c.othersKept) {
      // The 19 users other than "refused".
      EXPECT_EQ(kept, players - 1);
    } else {
      // How many survive depends on timing: saves committed in another transaction than the
      // refused one stay, so only an upper bound can be checked.
      EXPECT_LT(kept, players - 1);  // the refused one's group fell with it
    }
  }
}

}  // namespace
}  // namespace server
