// The platform SDK against a fake platform service: device identity, sign-in, handshake.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/log/Log.h"
#include "engine/platform/KestroSdk.h"
#include "tests/engine/data/TempDir.h"
#include "tests/engine/platform/FakePlatform.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

// Member order matters here: the file path needs the directory, the store needs the path, and the
// SDK needs the platform's address, the store and the result list. Destruction runs the other way,
// so the SDK goes before the things it refers to.
class KestroSdkTest : public NetFixture {
 protected:
  // An SDK on its own preferences store that notes every sign-in result.
  std::unique_ptr<KestroSdk> MakeSdk(Preferences& store, std::vector<bool>& results) {
    // The slash is added here, while the failed sign-in test passes the address as it is, so the
    // SDK has to cope with both spellings.
    auto made = std::make_unique<KestroSdk>(http, store, platform->Url() + "/");
    // The callback keeps a reference, so the list has to outlive the SDK.
    made->SetSignInCallback([&results](bool wasSuccess) { results.push_back(wasSuccess); });
    return made;
  }

  // Collects every call rather than the last one, so a test can tell one answer from two. The
  // answer must come from the loop, not from within the request; two frames are run for it to
  // arrive.
  std::vector<KestroHandshakeRawResult> Handshake(KestroSdk& on) {
    std::vector<KestroHandshakeRawResult> answers;
    on.RequestGameHandshake([&answers](const KestroHandshakeRawResult& raw) { answers.push_back(raw); });
    EXPECT_TRUE(answers.empty()) << "called back from inside the request";
    loop.RunFrame();
    loop.RunFrame();
    return answers;
  }

  // Optional so that a test can destroy the server midway and see how the SDK meets a refused
  // connection. It is built in place because its mutex makes it immovable.
  std::optional<FakePlatform> platform{std::in_place};
  TempDir dir;
  std::filesystem::path file = dir / "preferences.json";
  Preferences prefs{file};
  std::vector<bool> signIns;
  std::unique_ptr<KestroSdk> sdk = MakeSdk(prefs, signIns);
};

TEST_F(KestroSdkTest, FirstStartRegistersTheDeviceAndLaterStartsSignInAsTheSameUser) {
  sdk->Start();
  // The result may only arrive through the loop, so nothing is reported until a frame has run.
  EXPECT_TRUE(signIns.empty());
  loop.RunFrame();
  EXPECT_THAT(signIns, ElementsAre(true));
  EXPECT_EQ(sdk->User().grade, 2);
  EXPECT_FALSE(sdk->User().isTestUser);
  EXPECT_EQ(sdk->User().language, "English");
  EXPECT_EQ(sdk->EnvironmentName(), "SANDBOX");
  EXPECT_FALSE(sdk->IsStreaming());

  // Saved at once, not only when the store closes.
  Preferences reread(file);
  // The id is 32 lower-case hex digits, which is 16 bytes; the secret is twice that.
  EXPECT_THAT(reread.GetString(KestroSdk::DeviceIdKey), MatchesRegex("[0-9a-f]{32}"));
  EXPECT_THAT(reread.GetString(KestroSdk::DeviceSecretKey), MatchesRegex("[0-9a-f]{64}"));

  std::vector<bool> nextSignIns;
  // A second SDK on the reread store plays the next start of the game. It finds the saved
  // identity, so the platform sees two sign-ins but a single registration.
  const auto next = MakeSdk(reread, nextSignIns);
  next->Start();
  loop.RunFrame();
  EXPECT_THAT(nextSignIns, ElementsAre(true));
  EXPECT_EQ(platform->Registrations(), 1);
  EXPECT_THAT(platform->SignedInUsers(), ElementsAre("user-1", "user-1"));
}

// The two SDKs share the server and the loop and differ only in their store, so the identity has
// to belong to the store.
TEST_F(KestroSdkTest, EachDeviceMakesItsOwnIdentity) {
  TempDir otherDir;
  Preferences other(otherDir / "preferences.json");
  std::vector<bool> otherSignIns;
  const auto otherSdk = MakeSdk(other, otherSignIns);
  sdk->Start();
  otherSdk->Start();
  loop.RunFrame();
  EXPECT_NE(prefs.GetString(KestroSdk::DeviceIdKey), other.GetString(KestroSdk::DeviceIdKey));
  EXPECT_NE(prefs.GetString(KestroSdk::DeviceSecretKey), other.GetString(KestroSdk::DeviceSecretKey));
  EXPECT_EQ(platform->Registrations(), 2);
}

TEST_F(KestroSdkTest, ATamperedSecretFailsTheSignIn) {
  sdk->Start();
  loop.RunFrame();
  ASSERT_THAT(signIns, ElementsAre(true));

  Preferences tampered(file);
  tampered.SetString(KestroSdk::DeviceSecretKey, std::string(64, '0'));
  std::vector<bool> tamperedSignIns;
  const auto next = MakeSdk(tampered, tamperedSignIns);
  next->Start();
  loop.RunFrame();
  // The fake already knows this id and compares secrets, so it answers 401 and adds no second
  // device.
  EXPECT_THAT(tamperedSignIns, ElementsAre(false));
  EXPECT_EQ(next->EnvironmentName(), "");
  EXPECT_EQ(platform->Registrations(), 1);
}

TEST_F(KestroSdkTest, FailedSignInsReportFalseLeaveNoSessionAndLogNoSecrets) {
  // Each case sets up one failure and names a fragment the log must hold. The SECRET planted in
  // the scripted bodies shows whether an answer's content leaks into the log.
  const struct {
    const char* name;
    std::function<void(FakePlatform&)> arrange;
    const char* logged;
  } cases[] = {
      {"refused", [](FakePlatform& p) { p.RefuseSignIns(true); }, "HTTP/1.1 401 Unauthorized"},
      {"cut-off answer", [](FakePlatform& p) { p.AnswerSignInsWith(R"({"session": "sess-SECRET)"); }, "not JSON"},
      {"number out of range",
       [](FakePlatform& p) {
         // 1e400 is valid JSON but beyond a double, whose largest value is about 1.8e308, so the
         // parser reports a range error instead of a syntax error.
         p.AnswerSignInsWith(R"({"session": "sess-SECRET", "grade": 1e400, "is_test_user": false,
                                 "language": "English", "environment": "SANDBOX"})");
       },
       "Kestro sign-in answer: number out of range"},
      {"empty session",
       [](FakePlatform& p) {
         p.AnswerSignInsWith(
             R"({"session": "", "grade": 2, "is_test_user": false, "language": "English", "environment": "SANDBOX"})");
       },
       "field 'session': empty"},
      {"wrong kind",
       [](FakePlatform& p) {
         p.AnswerSignInsWith(R"({"session": "sess-SECRET", "grade": "two", "is_test_user": false,
                                 "language": "English", "environment": "SANDBOX"})");
       },
       "field 'grade': expected integer"},
      {"unreachable", [this](FakePlatform&) { platform.reset(); }, "Couldn't connect to server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The unreachable case destroys the platform, so any case after it needs a new one. Otherwise
    // the cases share one platform and its settings carry over: the refusal stays on after the
    // first case, and the later ones work because a scripted answer is looked at first. The
    // refused case therefore has to come before the scripted ones.
    if (!platform) platform.emplace();
    // Read before the case is arranged, as the unreachable case leaves no platform to ask.
    const std::string url = platform->Url();
    c.arrange(*platform);
    std::vector<bool> results;
    KestroSdk attempt(http, prefs, url);
    attempt.SetSignInCallback([&results](bool wasSuccess) { results.push_back(wasSuccess); });
    const LogCapture log;
    attempt.Start();
    loop.RunFrame();
    EXPECT_THAT(results, ElementsAre(false));
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_FALSE(log.Contains("SECRET"));
    EXPECT_FALSE(log.Contains(prefs.GetString(KestroSdk::DeviceSecretKey)));
    EXPECT_EQ(attempt.EnvironmentName(), "");
    EXPECT_EQ(attempt.User().language, "");
    // Even with the server gone the answer is 401 and not the 0 of a failed connection, so without
    // a session the SDK answers by itself.
    const auto answers = Handshake(attempt);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].responseCode, 401);
  }
}

TEST_F(KestroSdkTest, OpeningTheSignInPageTriesAgain) {
  platform->RefuseSignIns(true);
  sdk->Start();
  loop.RunFrame();
  EXPECT_THAT(signIns, ElementsAre(false));

  platform->RefuseSignIns(false);
  sdk->OpenSignInPage();
  sdk->OpenSignInPage();  // the attempt under way is the one that answers
  // One request in flight after two calls shows that the second call joined the running attempt.
  // The two frames below leave room for a second result, which must not come.
  EXPECT_EQ(http.InFlight(), 1u);
  loop.RunFrame();
  loop.RunFrame();
  EXPECT_THAT(signIns, ElementsAre(false, true));
  EXPECT_EQ(sdk->EnvironmentName(), "SANDBOX");
}

TEST_F(KestroSdkTest, AHandshakeWithoutASessionAnswers401Once) {
  // The SDK was never started. The text "not signed in" is none of the fake's reasons, so the
  // answer comes from the SDK itself.
  const auto answers = Handshake(*sdk);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].responseCode, 401);
  EXPECT_THAT(answers[0].body, HasSubstr("not signed in"));
  loop.Advance(1);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(KestroSdkTest, AHandshakeRelaysTheGameServersAnswer) {
  const LogCapture log;
  sdk->Start();
  loop.RunFrame();
  const auto answers = Handshake(*sdk);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].responseCode, 200);
  EXPECT_EQ(answers[0].correlationId, "correlation-1");
  const KestroHandshakeResult parsed = KestroSdk::ParseHandshake(answers[0]);
  EXPECT_EQ(parsed.game_rc, 200);
  // The message is itself JSON text; comparing it parsed keeps the order of its keys out of the
  // test.
  EXPECT_EQ(nlohmann::json::parse(parsed.message),
            (nlohmann::json{{"token", "game-token-of-user-1"}, {"user_id", "user-1"}}));
  // Both the session and the game token give access to an account, so neither may show up in the
  // log.
  EXPECT_FALSE(log.Contains(platform->LastSession()));
  EXPECT_FALSE(log.Contains("game-token-of"));
}

TEST_F(KestroSdkTest, HandshakeFailuresReachTheCallback) {
  sdk->Start();
  loop.RunFrame();

  // The SDK still holds its session and sends it, so this 401 carries the server's reason and not
  // the SDK's own "not signed in".
  platform->ForgetSessions();  // an expired session
  auto answers = Handshake(*sdk);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].responseCode, 401);
  EXPECT_THAT(answers[0].body, HasSubstr("unknown session"));
  // The fake numbers a handshake only once its session is found, so a refused one has no
  // correlation header.
  EXPECT_EQ(answers[0].correlationId, "");

  platform.reset();
  answers = Handshake(*sdk);
  ASSERT_EQ(answers.size(), 1u);
  // No HTTP answer came at all, so the code is 0 and the body carries the connection error.
  EXPECT_EQ(answers[0].responseCode, 0);
  EXPECT_THAT(answers[0].body, HasSubstr("Couldn't connect to server"));
}

TEST_F(KestroSdkTest, DroppingTheSdkDropsItsPendingCallbacks) {
  sdk->Start();
  int handshakes = 0;
  sdk->RequestGameHandshake([&handshakes](const KestroHandshakeRawResult&) { ++handshakes; });
  // Dropped with a sign-in and a handshake both pending: neither callback may run later, and the
  // requests themselves must be gone from the client.
  sdk.reset();
  loop.Advance(1);
  EXPECT_TRUE(signIns.empty());
  EXPECT_EQ(handshakes, 0);
  EXPECT_EQ(http.InFlight(), 0u);
}

TEST(KestroHandshakeParse, BodiesThatAreNotTheExpectedJsonThrowWithoutQuotingThem) {
  // Each body breaks one rule: syntax, number range, outer type, a missing field or a field of the
  // wrong type. 2.5 is there because a number alone is not enough; game_rc has to be an integer.
  const struct {
    const char* body;
    const char* error;
  } cases[] = {
      {"", "not JSON"},
      {"<html>SECRET</html>", "not JSON"},
      {R"({"game_rc": 200, "message": "{\"token\": \"SECRET)", "not JSON"},
      {R"({"game_rc": 1e400, "message": "SECRET"})", "number out of range"},
      {R"(["SECRET"])", "expected an object"},
      {R"({"message": "SECRET"})", "field 'game_rc': missing"},
      {R"({"game_rc": "200", "message": "SECRET"})", "field 'game_rc': expected integer"},
      {R"({"game_rc": 2.5, "message": "SECRET"})", "field 'game_rc': expected integer"},
      {R"({"game_rc": 200})", "field 'message': missing"},
      {R"({"game_rc": 200, "message": null})", "field 'message': expected string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    try {
      KestroSdk::ParseHandshake({200, c.body, ""});
      // Unlike FAIL, this does not leave the function, so the remaining bodies are still tried.
      ADD_FAILURE() << "no exception";
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), HasSubstr("Kestro handshake answer"));
      EXPECT_THAT(e.what(), HasSubstr(c.error));
      EXPECT_THAT(e.what(), Not(HasSubstr("SECRET")));
    }
  }
}

}  // namespace
}  // namespace engine
