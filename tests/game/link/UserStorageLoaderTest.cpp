/*
 * Drives UserStorageLoader through whole sessions: a handshake message starts the download, the
 * answer is installed as the current record, and later writes are uploaded to the same endpoint.
 * The server's answers are scripted, and game time is advanced by hand, so retry delays and the
 * pause between uploads can be measured. Much of it guards one rule: a record from before the
 * download must not overwrite the player's save. Other tests cover the copy kept on the device,
 * which can win over the server's answer, and the events that cut the pause short.
 */
#include "game/core/UserStorageLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/ClipForLog.h"
#include "game/core/CoreMessages.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserStorageJson.h"
#include "game/startup/ScreensListener.h"
#include "game/core/StartupMessages.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/link/LinkTest.h"

namespace {

// The user is "u1" whatever the token, so a second handshake with a new token is the same player
// signing in again, and the kept-record tests can name the owner.
std::string Payload(const std::string& token) {
  return nlohmann::json{{"token", token}, {"user_id", "u1"}}.dump();
}

// The server's answer to a load: {"state": <stateJson>}.
std::string SaveAnswer(const std::string& stateJson) { return R"({"state": )" + stateJson + "}"; }

// Encodes text as a JSON string, because a save travels as JSON text inside the envelope's JSON:
// {"intValues":{}} becomes "{\"intValues\":{}}". Passing a bare value instead, such as null or 42,
// produces an answer whose state is not text.
std::string Quoted(const std::string& text) { return nlohmann::json(text).dump(); }

class UserStorageLoaderTest : public LinkTest {
 protected:
  // Sets the defaults the tests start from: the player has no save yet and each upload is
  // accepted. A test that needs something else replaces the script before the request goes out.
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
    // A failed ASSERT leaves this helper but not the calling test. The condition also holds
    // already once any download has been installed, so tests that reload wait for loaded == 2 or
    // call Settle instead.
    ASSERT_TRUE(RunUntil([&] { return loaded > 0; }));
  }

  // Counts uploads as they reach the server, refused ones included; the client may not have
  // handled the answer yet when the count rises.
  int Uploads() const { return server.Count("POST", "/v1/save"); }
  // The record carried by an upload (the "state" text inside the envelope).
  UserStorage Uploaded(std::size_t index) const {
    // Unpacks two layers: the body is parsed as the envelope, then its state text is parsed as the
    // record. An index past the last upload throws, which fails the test.
    const auto requests = server.Requests("POST", "/v1/save");
    return UserStorageFromJsonText(nlohmann::json::parse(requests.at(index).body).at("state").get<std::string>());
  }
  // Returns a copy, so a record taken before a download stays unchanged for the comparison after
  // it.
  static UserStorage Current() { return *UserStaticStorage::Current(); }

  // Runs until the upload count reaches `count`; the game time then.
  double UntilUploads(int count, double seconds = 20) {
    // A non-fatal check, since ASSERT cannot be used in a function that returns a value; a test
    // goes on after a missed upload.
    EXPECT_TRUE(RunUntil([&] { return Uploads() >= count; }, seconds)) << "upload " << count;
    return loop.Time();
  }

  // The loader below is built from the settings and the local save, and the local save from the
  // temporary folder, so these must be declared before it.
  GameSettings settings = SaveSettings();
  engine::TempDir data;
  LocalSave localSave{data / LocalSave::FileName};
  UserStorageLoader loader{bus, loop, http, address, settings, localSave};
  IntStorage<std::string> values{bus, "test"};
  int loaded = 0;  // ServerDataLoadedRequest count

 private:
  // Last in the class, so it is dropped first and its handler cannot touch a counter that is gone.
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
  // Marks the old record by changing it directly. If the download is refused the mark must
  // survive, and if it is installed the mark must vanish, which shows that the record is replaced
  // and not merged.
  UserStaticStorage::Current()->intValues["before_download_"] = 1;
  const UserStorage before = Current();
  Handshake();
  Settle();

  EXPECT_EQ(loaded, c.installs ? 1 : 0);
  // For a refused answer the old record must remain exactly as it was; a half-read save must not
  // leave traces in it.
  EXPECT_EQ(Current(), c.installs ? c.record : before);
  EXPECT_EQ(log.Contains("UserStorage загружен"), c.installs);
  EXPECT_EQ(log.Contains("Загрузка завершена!"), c.installs);
  EXPECT_EQ(log.Contains("Ошибка при разборе состояния: "), !c.installs);
}

// Differs from an empty record in two of its maps, so a test can tell whether the save was really
// read.
UserStorage StoredRecord() {
  UserStorage record;
  record.intValues["tutorial_Greeting_"] = 1;
  record.resourcesValues[ResourceType::Money] = 250;
  return record;
}

// A null state and a missing one both mean a player without a save and install an empty record.
// The last five are unreadable at different depths: in the text inside the state, in the state's
// own type, and in the body as a whole. All of them arrive with status 200, so the status alone
// does not decide.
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
  // The third request comes about 6 seconds after the first. The next delay would be 8 seconds,
  // putting a fourth at about 14, beyond the time advanced here.
  loop.Advance(9);

  EXPECT_TRUE(log.Contains("Error: Ошибка загрузки: HTTP/1.1 401 Unauthorized"));
  EXPECT_TRUE(log.Contains(R"(Error: Ответ сервера: {"error": "unknown token"})"));
  EXPECT_EQ(server.Count("GET", "/v1/save"), 3);  // at once, 2 seconds later, then 4 seconds after that
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(Uploads(), 0);  // the record from before the download must not replace the player's save
}

TEST_F(UserStorageLoaderTest, DownloadRetriesBackOffToAMinuteAndStartOverAfterASuccess) {
  const ScriptedReply refused{503, R"({"error": "busy"})"};
  const ScriptedReply none{200, SaveAnswer("null")};
  // Eight refusals are followed by a success as the ninth answer; the tenth and eleventh are
  // refused again and the twelfth succeeds. This gives one long back-off and a second one that
  // must start afresh.
  std::vector<ScriptedReply> replies(8, refused);
  replies.insert(replies.end(), {none, refused, refused, none});
  server.ReplyInTurn("GET", "/v1/save", replies);
  Handshake();
  std::vector<double> gaps;
  double last = loop.Time();
  for (int download = 2; download <= 9; ++download) {
    // The limit of 61 seconds leaves room for the longest delay of 60.
    ASSERT_TRUE(RunUntil([&] { return server.Count("GET", "/v1/save") == download; }, 61)) << download;
    // Rounding removes the small excess from frame steps and the request itself, so the gaps can
    // be compared as whole seconds.
    gaps.push_back(std::round(loop.Time() - last));
    last = loop.Time();
  }
  ASSERT_TRUE(RunUntil([&] { return loaded == 1; }, 1));
  // Download 10 is started by the handshake, not by a retry, so its own gap is left out and the
  // measuring begins again from it.
  Handshake("token-2");
  ASSERT_TRUE(RunUntil([&] { return server.Count("GET", "/v1/save") == 10; }, 1));
  last = loop.Time();
  for (int download = 11; download <= 12; ++download) {
    ASSERT_TRUE(RunUntil([&] { return server.Count("GET", "/v1/save") == download; }, 61)) << download;
    gaps.push_back(std::round(loop.Time() - last));
    last = loop.Time();
  }

  // The delay doubles from 2 to 32, and the next step, 64, is held at 60. After the success it
  // begins again at 2.
  EXPECT_EQ(gaps, (std::vector<double>{2, 4, 8, 16, 32, 60, 60, 60, 2, 4}));
  EXPECT_TRUE(RunUntil([&] { return loaded == 2; }, 1));
}

TEST_F(UserStorageLoaderTest, UploadRetriesBackOffPastThePauseAndStartOverAfterASuccess) {
  const ScriptedReply refused{500, R"({"error": "disk full"})"};
  const ScriptedReply taken{200, R"({"ok": true})"};
  // Uploads 1 to 5 are refused, 6 is taken, 7 is refused and 8 is taken. The waits are the larger
  // of the pause and the retry delay: 5 over 2, 5 over 4, then 8, 16 and 32. After the success
  // come the plain pause of 5 and again 5 over 2.
  server.ReplyInTurn("POST", "/v1/save", {refused, refused, refused, refused, refused, taken, refused, taken});
  Load();
  values.Set("a", 1);
  std::vector<double> gaps;
  double last = UntilUploads(1);
  for (int upload = 2; upload <= 8; ++upload) {
    gaps.push_back(std::round(UntilUploads(upload, 61) - last));
    last = loop.Time();
    // With the first change saved nothing would be waiting, so a new write is needed to cause
    // upload 7.
    if (upload == 6) values.Set("a", 2);  // after the first success, in its pause
  }

  // The pause is the least wait; the retry delay (2, 4, 8 ...) grows past it, and a success resets it.
  EXPECT_EQ(gaps, (std::vector<double>{5, 5, 8, 16, 32, 5, 5}));
}

TEST_F(UserStorageLoaderTest, AnUnreadableLongAnswerIsCutInTheLog) {
  server.Reply("GET", "/v1/save", {200, R"({"state": ")" + std::string(20'000, 'x')});  // never closed
  Handshake();
  Settle();

  ASSERT_TRUE(log.Contains("Ошибка при разборе состояния: "));
  // Checks each logged line, not just the one about the parse error, so the long body may not slip
  // out through another message.
  for (const std::string& line : log.Texts()) EXPECT_LT(line.size(), 500u);
}

TEST_F(UserStorageLoaderTest, AServersLongAnswerIsCutInTheLog) {
  const std::string body = R"({"error": ")" + std::string(20'000, 'x') + R"("})";
  // The first download is refused with the long body and the second succeeds, so Load can finish
  // and the upload path gets its turn with the same body.
  server.ReplyInTurn("GET", "/v1/save", {{500, body}, {200, SaveAnswer("null")}});
  server.Reply("POST", "/v1/save", {500, body});
  Load();
  values.Set("a", 1);
  UntilUploads(1);
  // UntilUploads returns once the request has reached the server; the client still has to receive
  // the answer and log it.
  Settle();

  const std::string logged = "Error: Ответ сервера: " + engine::ClipForLog(body);
  // Checks the expected line itself first: if clipping left the body long, comparing with it would
  // prove nothing.
  ASSERT_LT(logged.size(), 500u);
  int lines = 0;
  for (const std::string& line : log.Texts()) {
    EXPECT_LT(line.size(), 500u);
    lines += line == logged ? 1 : 0;
  }
  EXPECT_EQ(lines, 2);  // the download's and the upload's
}

// The next download fails in one way; the one after it gets the player's save.
struct FailedDownloadCase {
  const char* name;
  // A plain function pointer is enough, because the lambdas in the table capture nothing and
  // AnswersSave is an ordinary function.
  void (*fail)(ScriptedServer& server, const std::string& save);
  bool reachable;  // the server takes connections during the failed download
  const char* logLine;
};
void PrintTo(const FailedDownloadCase& c, std::ostream* os) { *os << c.name; }

class UserStorageFailedDownloadTest : public UserStorageLoaderTest,
                                      public ::testing::WithParamInterface<FailedDownloadCase> {};

TEST_P(UserStorageFailedDownloadTest, IsTriedAgainTwoSecondsLaterAndNothingIsUploadedBefore) {
  const FailedDownloadCase& c = GetParam();
  // Shortens the loader's limit to 200 ms so that the delayed answer of 500 ms in the "TimeOut"
  // case really overruns it.
  loader.downloadTimeout = 0.2;
  c.fail(server, SaveAnswer(Quoted(ToJsonText(StoredRecord()))));
  server.SetReachable(c.reachable);
  Handshake();
  Settle();
  // Reopened after the failure but before the retry is due, so in the "NoConnection" case the
  // second attempt can succeed.
  server.SetReachable(true);
  ASSERT_TRUE(log.Contains(c.logLine));
  EXPECT_EQ(loaded, 0);
  const double failedAt = loop.Time();
  values.Set("a", 9);  // a write on the record from before the download
  // Stops 0.3 seconds short of the retry; nothing may have been loaded or uploaded by then.
  loop.Advance(UserStorageLoader::RetryDelay - 0.3);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(Uploads(), 0);

  ASSERT_TRUE(RunUntil([&] { return loaded > 0; }));
  EXPECT_NEAR(loop.Time() - failedAt, UserStorageLoader::RetryDelay, 0.2);
  EXPECT_EQ(Current(), StoredRecord());
  // The early write still leads to an upload once the save is installed, but what goes out is the
  // record current at that time, without the value 9.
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
                             // Shared and atomic because the script is copied for each request and
                             // runs on the server's thread. The exchange returns true for the
                             // first request alone, so only that one is delayed.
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
  // A payload without a usable token still leads to exactly one download, sent with an empty
  // bearer value.
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0].authorization, c.authorization);
  // An empty text marks a case with no expected log line, so nothing is checked for it.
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

// A record kept on the device by an earlier run, for the player the handshake names ("u1") or
// for another, meets the server's answer on the next start.
struct KeptCase {
  const char* name;
  const char* owner;
  bool acknowledged;
  int firstUploadStatus;  // the answer to the upload of an unacknowledged record, before the download
  std::string served;     // the download's "state"
  bool keptWins;          // installed over the server's answer, and uploaded
  const char* warning;
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

class UserStorageKeptTest : public UserStorageLoaderTest, public ::testing::WithParamInterface<KeptCase> {};

// Differs from StoredRecord by an extra entry and by 300 instead of 250 in money, so the checks
// can tell which of the two was installed.
UserStorage KeptRecord() {
  UserStorage record;
  record.intValues["tutorial_Greeting_"] = 1;
  record.intValues["tutorial_ChooseGirl_"] = 1;
  record.resourcesValues[ResourceType::Money] = 300;
  return record;
}

TEST_P(UserStorageKeptTest, MeetsTheServersAnswer) {
  const KeptCase& c = GetParam();
  // Written before the handshake, as if an earlier run had left it on the device.
  localSave.Write(c.owner, ToJsonText(KeptRecord()), c.acknowledged);
  // The case's status answers the first upload alone; any later upload is accepted, so a kept
  // record that wins can end up acknowledged.
  server.ReplyInTurn("POST", "/v1/save", {{c.firstUploadStatus, R"({"ok": true})"}, {200, R"({"ok": true})"}});
  auto uploadsBeforeDownload = std::make_shared<std::atomic<int>>(-1);
  server.On("GET", "/v1/save", [this, c, uploadsBeforeDownload](const ScriptedRequest&) {
    int unset = -1;
    // Stores the number of uploads seen at the first download. The exchange succeeds only while
    // the value is still -1, so a later download could not overwrite it.
    uploadsBeforeDownload->compare_exchange_strong(unset, server.Count("POST", "/v1/save"));
    return ScriptedReply{200, SaveAnswer(c.served)};
  });
  Load();
  loop.Advance(10);

  // An upload ahead of the download is expected only when the record belongs to this player and
  // the server never confirmed it.
  const bool uploadsFirst = std::string(c.owner) == "u1" && !c.acknowledged;
  EXPECT_EQ(uploadsBeforeDownload->load(), uploadsFirst ? 1 : 0);
  if (uploadsFirst) {
    EXPECT_EQ(Uploaded(0), KeptRecord());
  }
  // The served text is a JSON string holding JSON, so it is decoded twice; null stands for an
  // empty record.
  const UserStorage served =
      c.served == "null" ? UserStorage{} : UserStorageFromJsonText(nlohmann::json::parse(c.served).get<std::string>());
  EXPECT_EQ(Current(), c.keptWins ? KeptRecord() : served);
  // Adds the early upload and the one made when the kept record wins. Refused again gives 1 + 1 =
  // 2, taken at first gives 1, lost by the server gives 1, and the remaining two cases give 0.
  EXPECT_EQ(Uploads(), (uploadsFirst ? 1 : 0) + (c.keptWins ? 1 : 0));
  if (c.keptWins) {
    EXPECT_EQ(Uploaded(Uploads() - 1), KeptRecord());
  }
  EXPECT_EQ(log.Contains("the record kept on this device is used and uploaded"), c.keptWins);
  if (*c.warning) {
    EXPECT_TRUE(log.Contains(c.warning));
  }
  // What the player has now is kept for them, acknowledged: the server took it or sent it.
  const auto kept = localSave.Read("u1");
  // Leaves out the case where another player's record meets a null answer; nothing is asserted
  // there about a file for "u1".
  if (std::string(c.owner) == "u1" || c.served != "null") {
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->record, Current());
    EXPECT_TRUE(kept->acknowledged);
  }
}

// The first two cases differ only in the early upload's status. With 200 the server's answer is
// installed; with 500 the server's copy is known to be behind, so the kept record wins. An
// acknowledged record wins only when the server has nothing, and another player's record is not
// used even then.
INSTANTIATE_TEST_SUITE_P(
    Records, UserStorageKeptTest,
    ::testing::Values(
        KeptCase{"UnacknowledgedIsUploadedFirst", "u1", false, 200, Quoted(ToJsonText(StoredRecord())), false, ""},
        KeptCase{"UnacknowledgedAndRefusedAgainWins", "u1", false, 500, Quoted(ToJsonText(StoredRecord())), true,
                 "The server did not take the newest record"},
        KeptCase{"AcknowledgedAndTheServerLostIt", "u1", true, 200, "null", true,
                 "The server has no save for this player"},
        KeptCase{"AcknowledgedAndTheServerHasOne", "u1", true, 200, Quoted(ToJsonText(StoredRecord())), false, ""},
        KeptCase{"AnotherPlayersIsNeverUsed", "u2", false, 200, "null", false,
                 "The record kept on this device is another player's"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserStorageLoaderTest, ABrokenKeptFileIsSetAsideAndTheServersSaveIsUsed) {
  { std::ofstream(data / LocalSave::FileName) << R"({"user_id": "u1", "state": "{not json", "acknowledged": false})"; }
  ServeSave(Quoted(ToJsonText(StoredRecord())));
  Load();

  EXPECT_EQ(Current(), StoredRecord());
  EXPECT_EQ(Uploads(), 0);
  EXPECT_TRUE(log.Contains("The record kept on this device is unreadable"));
  // The damaged file is renamed rather than deleted, and a good one for the same player takes its
  // place, as the next lines check.
  EXPECT_TRUE(std::filesystem::exists(data / (std::string(LocalSave::FileName) + ".corrupt")));
  ASSERT_TRUE(localSave.Read("u1"));
  EXPECT_EQ(localSave.Read("u1")->record, StoredRecord());
}

TEST_F(UserStorageLoaderTest, TheNewestRecordIsKeptUntilTheServerAcknowledgesIt) {
  using std::filesystem::perms;
  ScreensListener listener(bus);
  // Refused uploads keep the record unacknowledged until the script is changed further down.
  server.Reply("POST", "/v1/save", {500, R"({"error": "disk full"})"});
  Load();
  const auto keptA = [&] { return localSave.Read("u1")->record.intValues.at("test_a_"); };
  values.Set("a", 1);  // kept as its upload goes out
  ASSERT_TRUE(localSave.Read("u1"));
  EXPECT_EQ(keptA(), 1);
  // This write comes while the first upload is under way, so the kept file would still hold 1 if
  // quitting did not write it again.
  values.Set("a", 2);
  listener.OnApplicationQuit();  // the upload in flight carries 1; the newest is kept at once
  EXPECT_EQ(keptA(), 2);
  // The masked comparison is exact: any permission for the group or for others would make it fail.
  EXPECT_EQ(std::filesystem::status(data / LocalSave::FileName).permissions() & perms::mask,
            perms::owner_read | perms::owner_write);

  Settle();
  // The refusal has arrived by now; a record that was sent but not accepted must not count as
  // acknowledged.
  EXPECT_FALSE(localSave.Read("u1")->acknowledged);
  server.Reply("POST", "/v1/save", {200, R"({"ok": true})"});
  // Twenty seconds leave room for the retry wait before the accepted upload sets the mark.
  ASSERT_TRUE(RunUntil([&] { return localSave.Read("u1")->acknowledged; }, 20));
  EXPECT_EQ(localSave.Read("u1")->record, Current());
}

TEST_F(UserStorageLoaderTest, EveryHandshakeDownloadsAgainWithItsToken) {
  Load();
  // The answer changes after the first load, so finding this record at the end shows that the
  // second download was installed and not just requested.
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
  // The first write starts an upload at once; b and c find it under way and are queued.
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
  // Far longer than the five-second pause, so a fifth upload would have shown itself.
  loop.Advance(20);
  EXPECT_EQ(Uploads(), 4);

  // Each upload carries the record as it was when it went out.
  EXPECT_EQ(Uploaded(0).intValues, (std::map<std::string, int32_t>{{"test_a_", 1}}));
  // The three queued uploads all go out after the last write, so they carry the same full record;
  // queued changes are not merged into one upload.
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
  // The third upload is the first to be accepted, and the fourth belongs to the second write; the
  // last reply repeats, so it is accepted too.
  server.ReplyInTurn("POST", "/v1/save", {c.reply, c.reply, {200, R"({"ok": true})"}});
  values.Set("a", 1);
  const double first = UntilUploads(1);
  // Waits for the first refusal to be handled, so that its log lines exist and the next write
  // falls in the wait before the retry.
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
  // Index 2 is the third upload, a retry begun for the first write. It already carries the value
  // 2, because a retry sends the record as it is now and not the one that failed.
  EXPECT_EQ(Uploaded(2).intValues.at("test_a_"), 2);
  EXPECT_FALSE(loader.HasPendingUploads());
}

// The redirect counts as a failure like the 500: its status and body are logged and the upload is
// tried again at the same address, not at the one in its Location header.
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
  // A write made before the save is installed does not count as pending either, so code waiting
  // for uploads to finish is not held up by it.
  EXPECT_FALSE(loader.HasPendingUploads());

  Load();
  UntilUploads(1);
  EXPECT_EQ(Uploaded(0), StoredRecord());  // the player's save, never the empty record
}

TEST_F(UserStorageLoaderTest, UploadsWaitForAToken) {
  server.Reply("GET", "/v1/save", {200, SaveAnswer("null")});
  // The payload has no token, yet the download is still answered and installed here, so the
  // missing token is all that holds the uploads back.
  bus.Publish(HandshakeRequest{R"({"user_id": "u1"})"});
  ASSERT_TRUE(RunUntil([&] { return loaded > 0; }));
  values.Set("a", 1);
  loop.Advance(10);
  EXPECT_EQ(Uploads(), 0);  // "Bearer " with nothing would only be refused

  Handshake("token-2");
  // The write made without a token is not lost: the next handshake that brings one lets an upload
  // go out with it.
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
  // Waits for the second install explicitly, since the first load already made the counter
  // positive.
  ASSERT_TRUE(RunUntil([&] { return loaded == 2; }));

  UntilUploads(2);
  // The queued upload sends the record current when it leaves. The value 2 went away with the
  // replaced record, so the server gets its own save back.
  EXPECT_EQ(Uploaded(1), StoredRecord());
  EXPECT_EQ(Current(), StoredRecord());
}

struct UrgentCase {
  const char* name;
  bool duringUpload;  // the event comes while the first upload is in flight, not in the pause after it
  // Takes the listener so that each case triggers its event the way the platform would, through
  // the application callbacks.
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
  // Without this wait the event arrives while the first upload is still in flight; with it, the
  // event falls in the pause that follows.
  if (!c.duringUpload) UntilUploads(1);
  values.Set("a", 2);
  EXPECT_TRUE(loader.HasPendingUploads());
  const double start = loop.Time();

  c.event(listener);
  const double second = UntilUploads(2);

  // Checks both directions: urgent events must bring the second upload in under a second, and the
  // others must not, because they leave the rest of the five-second pause to run.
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
  // The limit of one second makes sure the upload comes from quitting and not from some later
  // retry or pause.
  UntilUploads(1, 1.0);
  EXPECT_EQ(Uploaded(0).resourcesValues.at(ResourceType::Money), 500);
  Settle();
  EXPECT_FALSE(loader.HasPendingUploads());
}

TEST_F(UserStorageLoaderTest, QuitBeforeTheDownloadUploadsNothing) {
  ScreensListener listener(bus);
  // No handshake has taken place, so the current record is not the player's save and quitting must
  // not send it.
  listener.OnApplicationQuit();
  Settle();
  EXPECT_EQ(Uploads(), 0);
}

// Pausing and quitting are urgent because the process may end soon after. Resuming, which is the
// same callback with false, and a change of focus leave the upload to its normal time, and it
// still arrives.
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
