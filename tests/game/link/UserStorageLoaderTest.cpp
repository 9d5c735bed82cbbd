#include "game/core/UserStorageLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "game/core/CoreMessages.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserStorageJson.h"
#include "game/startup/ScreensListener.h"
#include "game/core/StartupMessages.h"
#include "tests/game/link/LinkTest.h"

namespace {

std::string Payload(const std::string& token) {
  return nlohmann::json{{"token", token}, {"user_id", "u1"}}.dump();
}

// The server's answer to a load: {"state": <stateJson>}.
std::string SaveAnswer(const std::string& stateJson) { return R"({"state": )" + stateJson + "}"; }

std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }

class UserStorageLoaderTest : public LinkTest {
 protected:
  UserStorageLoaderTest() {
    ServeSave("null");
    server.Reply("POST", "/v1/save", {200, R"({"ok": true})"});
    _subscription = bus.Subscribe<ServerDataLoadedRequest>([this](const ServerDataLoadedRequest&) { ++loaded; });
  }

  void ServeSave(const std::string& stateJson) { server.Reply("GET", "/v1/save", {200, SaveAnswer(stateJson)}); }
  void Handshake(const std::string& token = "token-1") { bus.Publish(HandshakeRequest{Payload(token)}); }
  // Signs in and installs the served save.
  void Load() {
    Handshake();
    ASSERT_TRUE(RunUntil([&] { return loaded > 0; }));
  }

  int Uploads() const { return server.Count("POST", "/v1/save"); }
  // The record carried by an upload (the "state" text inside the envelope).
  UserStorage Uploaded(std::size_t index) const {
    const auto requests = server.Requests("POST", "/v1/save");
    return UserStorageFromJsonText(nlohmann::json::parse(requests.at(index).body).at("state").get<std::string>());
  }
  static UserStorage Current() { return *UserStaticStorage::Current(); }

  // Runs until the upload count reaches `count`; the game time then.
  double UntilUploads(int count, double seconds = 20) {
    EXPECT_TRUE(RunUntil([&] { return Uploads() >= count; }, seconds)) << "upload " << count;
    return loop.Time();
  }

  GameSettings settings = SaveSettings();
  UserStorageLoader loader{bus, loop, http, address, settings};
  IntStorage<std::string> values{bus, "test"};
  int loaded = 0;  // ServerDataLoadedRequest count

 private:
  engine::Subscription _subscription;
};

struct DownloadCase {
  const char* name;
  std::string body;
  bool installs;
  UserStorage record;  // the installed record
};
void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

class UserStorageDownloadTest : public UserStorageLoaderTest, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(UserStorageDownloadTest, InstallsReadableSavesOnly) {
  const DownloadCase& c = GetParam();
  server.Reply("GET", "/v1/save", {200, c.body});
  UserStaticStorage::Current()->intValues["before_download_"] = 1;
  const UserStorage before = Current();
  Handshake();
  Settle();

  EXPECT_EQ(loaded, c.installs ? 1 : 0);
  EXPECT_EQ(Current(), c.installs ? c.record : before);
  EXPECT_EQ(log.Contains("UserStorage загружен"), c.installs);
  EXPECT_EQ(log.Contains("Загрузка завершена!"), c.installs);
  EXPECT_EQ(log.Contains("Ошибка при разборе состояния: "), !c.installs);
}

UserStorage StoredRecord() {
  UserStorage record;
  record.intValues["tutorial_Greeting_"] = 1;
  record.resourcesValues[ResourceType::Money] = 250;
  return record;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UserStorageDownloadTest,
    ::testing::Values(DownloadCase{"NullState", SaveAnswer("null"), true, {}},
                      DownloadCase{"NoState", "{}", true, {}},
                      DownloadCase{"StoredRecord", SaveAnswer(Quoted(ToJsonText(StoredRecord()))), true, StoredRecord()},
                      DownloadCase{"StateNotJson", SaveAnswer(Quoted("{not json")), false, {}},
                      DownloadCase{"StateNotAnObject", SaveAnswer(Quoted("[]")), false, {}},
                      DownloadCase{"StateWrongType", SaveAnswer(Quoted(R"({"intValues": {"k": "x"}})")), false, {}},
                      DownloadCase{"StateNotText", SaveAnswer("42"), false, {}},
                      DownloadCase{"BodyNotJson", "<html>proxy</html>", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserStorageLoaderTest, FailedDownloadIsLoggedRetriedAndUploadsNothing) {
  server.Reply("GET", "/v1/save", {401, R"({"error": "unknown token"})"});
  Handshake();
  Settle();
  values.Set("a", 1);
  loop.Advance(9);

  EXPECT_TRUE(log.Contains("Error: Ошибка загрузки: HTTP/1.1 401 Unauthorized"));
  EXPECT_TRUE(log.Contains(R"(Error: Ответ сервера: {"error": "unknown token"})"));
  EXPECT_EQ(server.Count("GET", "/v1/save"), 5);  // at once, then every 2 seconds
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(Uploads(), 0);  // the record from before the download must not replace the player's save
}

// The next download fails in one way; the one after it gets the player's save.
struct FailedDownloadCase {
  const char* name;
  void (*fail)(ScriptedServer& server, const std::string& save);
  bool reachable;  // the server takes connections during the failed download
  const char* logLine;
};
void PrintTo(const FailedDownloadCase& c, std::ostream* os) { *os << c.name; }

class UserStorageFailedDownloadTest : public UserStorageLoaderTest,
                                      public ::testing::WithParamInterface<FailedDownloadCase> {};

TEST_P(UserStorageFailedDownloadTest, IsTriedAgainTwoSecondsLaterAndNothingIsUploadedBefore) {
  const FailedDownloadCase& c = GetParam();
  loader.downloadTimeout = 0.2;
  c.fail(server, SaveAnswer(Quoted(ToJsonText(StoredRecord()))));
  server.SetReachable(c.reachable);
  Handshake();
  Settle();
  server.SetReachable(true);
  ASSERT_TRUE(log.Contains(c.logLine));
  EXPECT_EQ(loaded, 0);
  const double failedAt = loop.Time();
  values.Set("a", 9);  // a write on the record from before the download
  loop.Advance(UserStorageLoader::RetryDelay - 0.3);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(Uploads(), 0);

  ASSERT_TRUE(RunUntil([&] { return loaded > 0; }));
  EXPECT_NEAR(loop.Time() - failedAt, UserStorageLoader::RetryDelay, 0.2);
  EXPECT_EQ(Current(), StoredRecord());
  UntilUploads(1);
  EXPECT_EQ(Uploaded(0), StoredRecord());  // the player's save, never the record from before
}

void AnswersSave(ScriptedServer& server, const std::string& save) { server.Reply("GET", "/v1/save", {200, save}); }

INSTANTIATE_TEST_SUITE_P(
    Failures, UserStorageFailedDownloadTest,
    ::testing::Values(
        FailedDownloadCase{"ErrorStatus",
                           [](ScriptedServer& server, const std::string& save) {
                             server.ReplyInTurn("GET", "/v1/save", {{503, R"({"error": "busy"})"}, {200, save}});
                           },
                           true, "Error: Ошибка загрузки: HTTP/1.1 503 Service Unavailable"},
        FailedDownloadCase{"NoConnection", AnswersSave, false, "Error: Ошибка загрузки: Couldn't connect to server"},
        FailedDownloadCase{"TimeOut",
                           [](ScriptedServer& server, const std::string& save) {
                             auto first = std::make_shared<std::atomic<bool>>(true);
                             server.On("GET", "/v1/save", [first, save](const ScriptedRequest&) {
                               // Well past the loader's time-out, once.
                               if (first->exchange(false)) std::this_thread::sleep_for(std::chrono::milliseconds(500));
                               return ScriptedReply{200, save};
                             });
                           },
                           true, "Error: Ошибка загрузки: Timeout was reached"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BearerCase {
  const char* name;
  std::string payload;
  std::string authorization;  // as the server receives it
  const char* logLine;
};
void PrintTo(const BearerCase& c, std::ostream* os) { *os << c.name; }

class UserStorageBearerTest : public UserStorageLoaderTest, public ::testing::WithParamInterface<BearerCase> {};

TEST_P(UserStorageBearerTest, DownloadCarriesTheHandshakeToken) {
  const BearerCase& c = GetParam();
  bus.Publish(HandshakeRequest{c.payload});
  Settle();

  const auto downloads = server.Requests("GET", "/v1/save");
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0].authorization, c.authorization);
  if (*c.logLine) {
    EXPECT_TRUE(log.Contains(c.logLine));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, UserStorageBearerTest,
    ::testing::Values(BearerCase{"Token", Payload("token-1"), "Bearer token-1", ""},
                      // "Bearer " with nothing after it; the server sees the trailing space trimmed.
                      BearerCase{"NoToken", R"({"user_id": "u1"})", "Bearer", "Error: Не удалось извлечь токен из JSON."},
                      BearerCase{"EmptyToken", R"({"token": "", "user_id": "u1"})", "Bearer",
                                 "Error: Не удалось извлечь токен из JSON."},
                      BearerCase{"NotJson", "token-1", "Bearer", "Error: Ошибка при разборе токена: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserStorageLoaderTest, EveryHandshakeDownloadsAgainWithItsToken) {
  Load();
  ServeSave(Quoted(ToJsonText(StoredRecord())));
  Handshake("token-2");
  Settle();

  const auto downloads = server.Requests("GET", "/v1/save");
  ASSERT_EQ(downloads.size(), 2u);
  EXPECT_EQ(downloads[1].authorization, "Bearer token-2");
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(Current(), StoredRecord());
}

TEST_F(UserStorageLoaderTest, EachWriteUploadsTheWholeRecordFiveSecondsAfterTheLastUpload) {
  Load();
  values.Set("a", 1);
  values.Set("b", 2);
  values.Set("c", 3);
  EXPECT_EQ(http.InFlight(), 1u);
  values.Set("d", 4);  // while the first upload is under way: only queued
  EXPECT_EQ(http.InFlight(), 1u);

  const double first = UntilUploads(1);
  const double second = UntilUploads(2);
  const double third = UntilUploads(3);
  const double fourth = UntilUploads(4);
  EXPECT_GE(second - first, 5.0);
  EXPECT_GE(third - second, 5.0);
  EXPECT_GE(fourth - third, 5.0);
  loop.Advance(20);
  EXPECT_EQ(Uploads(), 4);

  // Each upload carries the record as it was when it went out.
  EXPECT_EQ(Uploaded(0).intValues, (std::map<std::string, int32_t>{{"test_a_", 1}}));
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(Uploaded(i), Current());
  const auto posts = server.Requests("POST", "/v1/save");
  EXPECT_EQ(posts[0].authorization, "Bearer token-1");
  EXPECT_FALSE(loader.HasPendingUploads());
}

struct UploadFailure {
  const char* name;
  ScriptedReply reply;
  const char* error;  // as logged
};
void PrintTo(const UploadFailure& c, std::ostream* os) { *os << c.name; }

class UserStorageUploadFailureTest : public UserStorageLoaderTest,
                                     public ::testing::WithParamInterface<UploadFailure> {};

TEST_P(UserStorageUploadFailureTest, FailedUploadIsRetriedUntilTheNewestStateArrives) {
  const UploadFailure& c = GetParam();
  Load();
  server.ReplyInTurn("POST", "/v1/save", {c.reply, c.reply, {200, R"({"ok": true})"}});
  values.Set("a", 1);
  const double first = UntilUploads(1);
  Settle();
  EXPECT_TRUE(log.Contains(std::string("Error: Ошибка сохранения: ") + c.error));
  EXPECT_TRUE(log.Contains("Error: Ответ сервера: " + c.reply.body));
  values.Set("a", 2);

  const double second = UntilUploads(2);
  const double third = UntilUploads(3);
  const double fourth = UntilUploads(4);  // the write made during the failures still gets its own upload
  loop.Advance(30);

  EXPECT_EQ(Uploads(), 4);
  EXPECT_GE(second - first, 5.0);
  EXPECT_GE(third - second, 5.0);
  EXPECT_GE(fourth - third, 5.0);
  EXPECT_EQ(Uploaded(2).intValues.at("test_a_"), 2);
  EXPECT_FALSE(loader.HasPendingUploads());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UserStorageUploadFailureTest,
    ::testing::Values(
        UploadFailure{"ServerError", {500, R"({"error": "disk full"})"}, "HTTP/1.1 500 Internal Server Error"},
        // Not followed: the save goes to the one address the settings give.
        UploadFailure{"Redirect", {302, R"({"error": "moved"})", {{"Location", "/v2/save"}}}, "HTTP/1.1 302 Found"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserStorageLoaderTest, NothingGoesOutBeforeTheServerSaveIsInstalled) {
  ServeSave(Quoted(ToJsonText(StoredRecord())));
  values.Set("a", 9);  // a write on the empty record from before the download
  Settle();
  EXPECT_EQ(Uploads(), 0);
  EXPECT_FALSE(loader.HasPendingUploads());

  Load();
  UntilUploads(1);
  EXPECT_EQ(Uploaded(0), StoredRecord());  // the player's save, never the empty record
}

TEST_F(UserStorageLoaderTest, UploadsWaitForAToken) {
  server.Reply("GET", "/v1/save", {200, SaveAnswer("null")});
  bus.Publish(HandshakeRequest{R"({"user_id": "u1"})"});
  ASSERT_TRUE(RunUntil([&] { return loaded > 0; }));
  values.Set("a", 1);
  loop.Advance(10);
  EXPECT_EQ(Uploads(), 0);  // "Bearer " with nothing would only be refused

  Handshake("token-2");
  UntilUploads(1);
  EXPECT_EQ(server.Requests("POST", "/v1/save")[0].authorization, "Bearer token-2");
}

TEST_F(UserStorageLoaderTest, QueuedChangeAfterAReloadUploadsTheReloadedRecord) {
  Load();
  values.Set("a", 1);
  UntilUploads(1);
  values.Set("a", 2);  // queued behind the pause
  ServeSave(Quoted(ToJsonText(StoredRecord())));
  Handshake("token-2");
  ASSERT_TRUE(RunUntil([&] { return loaded == 2; }));

  UntilUploads(2);
  EXPECT_EQ(Uploaded(1), StoredRecord());
  EXPECT_EQ(Current(), StoredRecord());
}

struct UrgentCase {
  const char* name;
  bool duringUpload;  // the event comes while the first upload is in flight, not in the pause after it
  void (*event)(ScreensListener&);
  bool atOnce;
};
void PrintTo(const UrgentCase& c, std::ostream* os) { *os << c.name; }

class UserStorageUrgentTest : public UserStorageLoaderTest, public ::testing::WithParamInterface<UrgentCase> {};

TEST_P(UserStorageUrgentTest, PauseAndQuitUploadWithoutWaiting) {
  const UrgentCase& c = GetParam();
  ScreensListener listener(bus);
  Load();
  values.Set("a", 1);
  if (!c.duringUpload) UntilUploads(1);
  values.Set("a", 2);
  EXPECT_TRUE(loader.HasPendingUploads());
  const double start = loop.Time();

  c.event(listener);
  const double second = UntilUploads(2);

  EXPECT_EQ(second - start < 1.0, c.atOnce) << second - start;
  EXPECT_EQ(Uploaded(1).intValues.at("test_a_"), 2);
  Settle();
  EXPECT_FALSE(loader.HasPendingUploads());
}

TEST_F(UserStorageLoaderTest, QuitUploadsASilentlyChangedRecord) {
  ScreensListener listener(bus);
  Load();
  // Changed without a save request, as the starting wallet is seeded.
  UserStaticStorage::Current()->resourcesValues[ResourceType::Money] = 500;
  listener.OnApplicationQuit();
  UntilUploads(1, 1.0);
  EXPECT_EQ(Uploaded(0).resourcesValues.at(ResourceType::Money), 500);
  Settle();
  EXPECT_FALSE(loader.HasPendingUploads());
}

TEST_F(UserStorageLoaderTest, QuitBeforeTheDownloadUploadsNothing) {
  ScreensListener listener(bus);
  listener.OnApplicationQuit();
  Settle();
  EXPECT_EQ(Uploads(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Events, UserStorageUrgentTest,
    ::testing::Values(
        UrgentCase{"PauseInThePause", false, [](ScreensListener& l) { l.OnApplicationPause(true); }, true},
        UrgentCase{"QuitInThePause", false, [](ScreensListener& l) { l.OnApplicationQuit(); }, true},
        UrgentCase{"QuitDuringUpload", true, [](ScreensListener& l) { l.OnApplicationQuit(); }, true},
        UrgentCase{"ResumeWaits", false, [](ScreensListener& l) { l.OnApplicationPause(false); }, false},
        UrgentCase{"FocusWaits", false, [](ScreensListener& l) { l.OnApplicationFocus(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
