/*
 * Runs the start-up sign-in of KestroAndroidSDKInitializer against a scripted platform server and
 * checks requests, bus messages, log lines and the overlay. A successful sign-in leads to a
 * handshake, whose payload is published as a HandshakeRequest, and then the overlay hides. A
 * failed sign-in waits for the repeat button, while a failed handshake is retried by itself. Some
 * tests call Callback_GameHandshake directly to check one answer without the sign-in. The last
 * group checks that the token in the payload stays out of the log.
 */
#include "game/startup/KestroAndroidSDKInitializer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/data/Preferences.h"
#include "engine/log/MaskSecret.h"
#include "engine/platform/KestroSdk.h"
#include "engine/ui/Canvas.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/core/UserStorageLoader.h"
#include "game/core/GameSettings.h"
#include "game/core/StartupMessages.h"
#include "tests/game/link/LinkTest.h"

namespace {

// The grade, test-user flag and language come back in the log lines that the first test expects.
constexpr const char* kSignedIn =
    R"({"session": "session-0123456789abcdef", "user_id": "u1", "grade": 2, "is_test_user": false,
        "language": "English", "environment": "SANDBOX"})";

// Removes the device preferences file once the store that writes it has gone.
struct TempFile {
  std::filesystem::path path;
  // Removing a file that was never written is no error, so a test that stores nothing ends
  // normally.
  ~TempFile() { std::filesystem::remove(path); }
};

// The message is JSON text carried as a string inside JSON, so dump escapes its quotes and the
// reader has to parse twice: first the envelope, then the payload. game_rc is the game server's
// own code, separate from the HTTP status around it.
std::string HandshakeAnswer(int gameRc, const std::string& message) {
  return nlohmann::json{{"game_rc", gameRc}, {"message", message}}.dump();
}

class KestroAndroidSDKInitializerTest : public LinkTest {
 protected:
  // Scripts the path where everything succeeds; a test overrides the part it wants to fail before
  // calling Start.
  KestroAndroidSDKInitializerTest() {
    SignInSucceeds(true);
    server.Reply("POST", "/platform/v1/handshake",
                 {200, HandshakeAnswer(200, R"({"token": "token-0123456789abcdef", "user_id": "u1"})")});
    _subscriptions += bus.Subscribe<HandshakeRequest>([this](const HandshakeRequest& m) { handshakes.push_back(m.message); });
    _subscriptions += bus.Subscribe<AnalyticEventMessage>([this](const AnalyticEventMessage& m) {
      // Analytic events of other types share this message, so they are filtered out before the
      // step is recorded.
      if (m.analyticEventType == AnalyticEventType::LoadingGameComplete) steps.push_back(m.step_id);
    });
  }
  // Replaces the current sign-in answer, so a test can call it again halfway to turn a refusal
  // into a success.
  void SignInSucceeds(bool succeeds) {
    server.Reply("POST", "/platform/v1/signin", succeeds ? ScriptedReply{200, kSignedIn}
                                                         : ScriptedReply{401, R"({"error": "wrong secret"})"});
  }
  int SignIns() const { return server.Count("POST", "/platform/v1/signin"); }
  int HandshakeRequests() const { return server.Count("POST", "/platform/v1/handshake"); }

  std::vector<std::string> handshakes;  // HandshakeRequest payloads, in order
  std::vector<int> steps;               // loading steps reported

 private:
  // Must stay above _preferences: members are destroyed in reverse order, which lets the store go
  // before its file is removed. The process id keeps test processes running side by side from
  // sharing a file.
  TempFile _preferencesFile{std::filesystem::path(::testing::TempDir()) /
                            ("kestro-" + std::to_string(::getpid()) + ".json")};
  engine::Preferences _preferences{_preferencesFile.path};
  engine::DisposableBag _subscriptions;

 protected:
  engine::KestroSdk sdk{http, _preferences, server.BaseUrl()};
  engine::Canvas canvas;
  // Declared last because it is built from the sdk and the canvas; it is also the first of these
  // members to be destroyed.
  KestroAndroidSDKInitializer initializer{bus, loop, sdk, canvas};
};

TEST_F(KestroAndroidSDKInitializerTest, SuccessfulSignInSendsOneHandshakeAndHidesTheOverlay) {
  initializer.Start();
  Settle();

  EXPECT_EQ(HandshakeRequests(), 1);
  ASSERT_EQ(handshakes.size(), 1u);
  // Subscribers get the inner payload exactly as the game server wrote it, without the envelope
  // around it.
  EXPECT_EQ(handshakes[0], R"({"token": "token-0123456789abcdef", "user_id": "u1"})");
  EXPECT_EQ(steps, (std::vector<int>{2, 3}));
  EXPECT_FALSE(initializer.content.active);
  for (const char* line : {"grade: 2 (always 2 on sandbox)", "is test user: No (always No on sandbox)",
                           "language: English", "---", "GameHandshake Start",
                           "GameHandshake received response from Kestro server", "Response code from Game Server: 200",
                           "finally Callback_GameHandshake"}) {
    EXPECT_TRUE(log.Contains(line)) << line;
  }
}

TEST_F(KestroAndroidSDKInitializerTest, FailedSignInWaitsForTheRepeatButton) {
  SignInSucceeds(false);
  initializer.Start();
  Settle();
  EXPECT_TRUE(log.Contains("Завершение LoginResultCallback"));
  EXPECT_TRUE(initializer.content.active);
  EXPECT_FALSE(initializer.repeatLogInButton.active);
  initializer.RepeatLogInClick();  // a hidden button takes no click
  Settle();
  EXPECT_EQ(SignIns(), 1);

  // The button appears only after a minute of waiting, not at the moment sign-in fails.
  loop.Advance(60);
  EXPECT_TRUE(initializer.repeatLogInButton.active);
  EXPECT_TRUE(initializer.repeatLogInButton.interactable);

  SignInSucceeds(true);
  initializer.RepeatLogInClick();
  // The button is disabled within the click itself, before any frame runs, so a quick second click
  // cannot start another sign-in.
  EXPECT_FALSE(initializer.repeatLogInButton.interactable);
  Settle();
  EXPECT_EQ(SignIns(), 2);
  // The refused sign-in never got as far as the handshake, so two sign-ins give one handshake
  // request.
  EXPECT_EQ(HandshakeRequests(), 1);
  EXPECT_EQ(handshakes.size(), 1u);
  EXPECT_FALSE(initializer.content.active);
  EXPECT_EQ(steps, (std::vector<int>{2, 3}));

  initializer.RepeatLogInClick();  // disabled for 30 seconds
  Settle();
  EXPECT_EQ(SignIns(), 2);
  // The two Settle calls since the click count too: 0.2 + 29.5 is 29.7 seconds, still disabled,
  // and another 0.5 makes 30.2, past the limit of 30.
  loop.Advance(29.5);
  EXPECT_FALSE(initializer.repeatLogInButton.interactable);
  loop.Advance(0.5);
  EXPECT_TRUE(initializer.repeatLogInButton.interactable);
}

TEST_F(KestroAndroidSDKInitializerTest, SecondTimerWhileOneIsPendingIsIgnored) {
  SignInSucceeds(false);
  initializer.Start();
  bool secondFired = false;
  // The one-minute timer of the repeat button is already pending here. Had this one been accepted,
  // it would have fired long before the 60.1 seconds were over.
  initializer.StartTimer(1, [&] { secondFired = true; });
  loop.Advance(60.1);
  EXPECT_FALSE(secondFired);
  EXPECT_TRUE(initializer.repeatLogInButton.active);  // the first timer stands

  // Firing frees the single timer slot, so the same call is now accepted.
  initializer.StartTimer(1, [&] { secondFired = true; });  // none pending now
  loop.Advance(1.1);
  EXPECT_TRUE(secondFired);
}

// One answer to the handshake: published tells whether a HandshakeRequest must follow, and lines
// holds the texts that must appear in the log.
struct HandshakeCase {
  const char* name;
  int responseCode;
  std::string body;
  bool published;
  std::vector<std::string> lines;
};
void PrintTo(const HandshakeCase& c, std::ostream* os) { *os << c.name; }

class KestroHandshakeAnswerTest : public KestroAndroidSDKInitializerTest,
                                  public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(KestroHandshakeAnswerTest, IsLoggedAndPublishedOnlyWhenTheGameServerAnswered) {
  const HandshakeCase& c = GetParam();
  // Called without sign-in or network; the message is published and the lines are logged before
  // the call returns, so no Settle is needed.
  initializer.Callback_GameHandshake({c.responseCode, c.body, "corr-1"});

  EXPECT_EQ(handshakes.size(), c.published ? 1u : 0u);
  for (const std::string& line : c.lines) EXPECT_TRUE(log.Contains(line)) << line;
  // The closing line comes last on every path, the one through an exception included.
  EXPECT_EQ(log.Texts().back(), "finally Callback_GameHandshake");
}

// The answer is judged in layers. A bad HTTP status, a body that does not parse, or a game_rc of 0
// means no game server answer, and nothing is published. A game_rc of 401 is still an answer, so
// even a refusal goes out to the subscribers.
INSTANTIATE_TEST_SUITE_P(
    Answers, KestroHandshakeAnswerTest,
    ::testing::Values(
        HandshakeCase{"PlatformRefused",
                      401,
                      R"({"error": "unknown session"})",
                      false,
                      {"Error: GameHandshake Failure when contacting Kestro API", "Error: Http Status Code: 401",
                       R"(Error: Http Response Body: {"error": "unknown session"})"}},
        HandshakeCase{"GameServerSilent",
                      200,
                      HandshakeAnswer(0, "game server timed out"),
                      false,
                      {"Kestro Server was unable to receive any response from the Game Handshake server. Details: "
                       "game server timed out"}},
        HandshakeCase{"MalformedAnswer", 200, "<html>", false, {"Error: GameHandshake Exception", "Exception: "}},
        HandshakeCase{"GameServerRefused",
                      200,
                      HandshakeAnswer(401, R"({"error": "bad secret"})"),
                      true,
                      {"Response code from Game Server: 401",
                       R"(Payload received from Game Server: {"error": "bad secret"})"}},
        HandshakeCase{"GameServerAnswered",
                      200,
                      HandshakeAnswer(200, R"({"user_id": "u1"})"),
                      true,
                      {"Response code from Game Server: 200"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The platform keeps failing the handshake for over a minute, then the game server answers.
struct FailingHandshakeCase {
  const char* name;
  ScriptedReply failure;
};
void PrintTo(const FailingHandshakeCase& c, std::ostream* os) { *os << c.name; }

class KestroFailingHandshakeTest : public KestroAndroidSDKInitializerTest,
                                   public ::testing::WithParamInterface<FailingHandshakeCase> {};

TEST_P(KestroFailingHandshakeTest, IsTriedAgainEveryTwoSecondsWhileTheOverlayWaitsForTheAnswer) {
  // The handler is stored in the fixture's server and outlives the locals of this test, so it
  // shares ownership of the flag. The flag is atomic because the server may read it on another
  // thread while the test sets it.
  auto healed = std::make_shared<std::atomic<bool>>(false);
  server.On("POST", "/platform/v1/handshake", [healed, failure = GetParam().failure](const ScriptedRequest&) {
    return healed->load()
               ? ScriptedReply{200, HandshakeAnswer(200, R"({"token": "token-0123456789abcdef", "user_id": "u1"})")}
               : failure;
  });
  initializer.Start();
  Settle();
  EXPECT_EQ(HandshakeRequests(), 1);
  // Counting the 0.1 seconds of Settle, this stops 0.1 before the retry is due, and the next step
  // goes 0.2 past it.
  loop.Advance(KestroAndroidSDKInitializer::RetryDelay - 0.2);
  EXPECT_EQ(HandshakeRequests(), 1);
  loop.Advance(0.3);
  EXPECT_EQ(HandshakeRequests(), 2);

  loop.Advance(60);
  // Sixty seconds at two-second steps give about 30 tries on top of the 2 already made, so the
  // bound leaves room for small delays in each round.
  EXPECT_GE(HandshakeRequests(), 30);
  EXPECT_TRUE(handshakes.empty());
  EXPECT_TRUE(initializer.content.active);
  EXPECT_TRUE(initializer.repeatLogInButton.active);  // the player has something to press

  healed->store(true);
  // A retry is at most one delay away, so the window is that delay plus a margin for the answer to
  // be handled.
  ASSERT_TRUE(RunUntil([&] { return !handshakes.empty(); }, KestroAndroidSDKInitializer::RetryDelay + 0.5));
  EXPECT_FALSE(initializer.content.active);
  const int requests = HandshakeRequests();
  loop.Advance(10);
  EXPECT_EQ(HandshakeRequests(), requests);  // answered: no more tries
  EXPECT_EQ(handshakes.size(), 1u);
  // Each retry repeats the handshake alone and reuses the session of the one sign-in.
  EXPECT_EQ(SignIns(), 1);
}

// These are the three kinds of answer that publish nothing; each must lead to a retry, whether the
// HTTP status was an error or 200.
INSTANTIATE_TEST_SUITE_P(
    Failures, KestroFailingHandshakeTest,
    ::testing::Values(FailingHandshakeCase{"PlatformError", {502, R"({"error": "bad gateway"})"}},
                      FailingHandshakeCase{"GameServerSilent", {200, HandshakeAnswer(0, "game server timed out")}},
                      FailingHandshakeCase{"MalformedAnswer", {200, "<html>"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The payload carries the bearer token; neither the handshake nor the save download may log it.
struct TokenPayload {
  const char* name;
  std::string payload;
  std::string token;    // as the game reads it
  std::string written;  // as the payload writes it
};
void PrintTo(const TokenPayload& c, std::ostream* os) { *os << c.name; }

class TokenNeverLoggedTest : public KestroAndroidSDKInitializerTest,
                             public ::testing::WithParamInterface<TokenPayload> {};

TEST_P(TokenNeverLoggedTest, OnlyItsMaskedFormIs) {
  const TokenPayload& c = GetParam();
  server.Reply("GET", "/v1/save", {200, R"({"state": null})"});
  GameSettings settings;
  settings.userStorageURL = "/v1/save";
  // Put on the same bus so that the published handshake also sets off the save download, and the
  // log lines of that download are searched as well.
  UserStorageLoader loader(bus, loop, http, address, settings, LocalSave{});

  initializer.Callback_GameHandshake({200, HandshakeAnswer(200, c.payload), "corr-1"});
  Settle();

  // Masking applies to the log alone: the subscribers still receive the full token. This also
  // proves the payload went through before the log is searched.
  ASSERT_EQ(handshakes, std::vector<std::string>{c.payload});
  for (const std::string& line : log.Texts()) {
    // Searching for the first 12 characters also catches a line that holds only part of the token.
    // Both spellings are tried because they can differ: 9f2c/4e6a8b0 as read, 9f2c\/4e6a8b as
    // written.
    EXPECT_EQ(line.find(c.token.substr(0, 12)), std::string::npos) << line;
    EXPECT_EQ(line.find(c.written.substr(0, 12)), std::string::npos) << line;
  }
}

const std::string kToken = "9f2c4e6a8b0d1f3e5a7c9e1b3d5f7a9c2e4f6a8b0c1d3e5f7a9b1c3d5e7f9a0b";

// Escaped has a slash that JSON writes as \/, so looking for the parsed token in the raw text
// would miss it. CutShort lacks its closing quote and brace, so it does not parse, and the token
// must stay hidden without the help of a parser.
INSTANTIATE_TEST_SUITE_P(
    Payloads, TokenNeverLoggedTest,
    ::testing::Values(
        TokenPayload{"WellFormed", R"({"token": ")" + kToken + R"(", "user_id": "u1"})", kToken, kToken},
        TokenPayload{"Escaped", R"({"token": "9f2c\/4e6a8b0d1f3e5a7c9e1b", "user_id": "u1"})",
                     "9f2c/4e6a8b0d1f3e5a7c9e1b", R"(9f2c\/4e6a8b0d1f3e5a7c9e1b)"},
        TokenPayload{"CutShort", R"({"token": ")" + kToken, kToken, kToken}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KestroAndroidSDKInitializerTest, PayloadIsLoggedWithTheTokenMasked) {
  const std::string payload = R"({"token": ")" + kToken + R"(", "user_id": "u1"})";
  initializer.Callback_GameHandshake({200, HandshakeAnswer(200, payload), "corr-1"});

  // The logged payload is written out anew in compact form, without the spaces after colons and
  // commas that the original has. The mask comes from MaskSecret itself, so a change to its format
  // does not break this test.
  EXPECT_TRUE(log.Contains(R"(Payload received from Game Server: {"token":")" + engine::MaskSecret(kToken) +
                           R"(","user_id":"u1"})"));
}

}  // namespace
