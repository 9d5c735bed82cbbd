// What the player sees of the boot, in whole games on the manual clock, tapped through hit testing
// as a finger would: the loading view and its privacy popup, the sign-in overlay, the
// no-connection popup, and the screens made at loading beneath them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/BrowserOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/Game.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserStorage.h"
#include "game/core/StartupMessages.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/link/ScriptedServer.h"
#include "tests/game/support/GameHarness.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

engine::Node& NodeAt(Game& game, std::string_view path) {
  engine::Node* node = game.Canvas().Find(path);
  if (!node) throw std::runtime_error("no node at " + std::string(path));
  return *node;
}

bool Shown(Game& game, std::string_view path) {
  const engine::Node* node = game.Canvas().Find(path);
  return node && node->ActiveInHierarchy();
}

engine::Vec2 Centre(const engine::Node& node) {
  const engine::Rect rect = node.WorldRect();
  return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}

// A press and a release at the middle of the node: whatever takes the tap there gets it.
void Tap(Game& game, std::string_view path) {
  const engine::Vec2 centre = Centre(NodeAt(game, path));
  engine::Pointer pointer(game.Canvas());
  pointer.Down(centre);
  pointer.Up(centre);
}

std::vector<std::string> CanvasChildren(Game& game) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < game.Canvas().ChildCount(); ++i) names.push_back(game.Canvas().Child(i).name);
  return names;
}

const std::vector<std::string>& OpenedPages(Game& game) {
  return dynamic_cast<engine::RecordingBrowserOpener&>(game.Get<engine::BrowserOpener>()).Opened();
}

constexpr std::string_view kPopup = "LoadCanvas/PrivacyPoliticsPopup";
constexpr std::string_view kAccept = "LoadCanvas/PrivacyPoliticsPopup/content/acceptButton";

TEST(BootViewsTest, ANewPlayerSeesTheLoadingViewThenAcceptsThePrivacyPopupWithATap) {
  GameHarness harness;
  Game& game = harness.Boot();
  EXPECT_TRUE(Shown(game, "LoadCanvas"));
  EXPECT_TRUE(Shown(game, "SignIn"));
  EXPECT_FALSE(Shown(game, "SignIn//repeatLogInButton"));
  EXPECT_FALSE(Shown(game, std::string(kPopup) + "/content"));

  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  harness.Advance(1.0);  // the bar's last second
  EXPECT_EQ(game.Canvas().Find<engine::Text>("LoadCanvas/progressText")->text, "100%");
  EXPECT_EQ(game.Canvas().Find<engine::Slider>("LoadCanvas/progressSlider")->Value(), 1.0f);
  EXPECT_FALSE(Shown(game, "SignIn"));  // signed in long ago
  EXPECT_TRUE(Shown(game, std::string(kPopup) + "/background"));
  EXPECT_TRUE(Shown(game, kAccept));
  EXPECT_FALSE(Shown(game, "Main"));

  Tap(game, kAccept);
  EXPECT_TRUE(harness.Trace().Contains("LoadMainSceneMessage"));
  EXPECT_EQ(game.Canvas().Find("LoadCanvas"), nullptr);
  EXPECT_EQ(UserStaticStorage::Current()->intValues.at("_privacy_policy_show_status_"), 1);
  harness.Advance(0.5);
  EXPECT_TRUE(Shown(game, "ChoiceGirl"));  // a new player's first run begins with the character choice
  EXPECT_TRUE(harness.Quit());
}

TEST(BootViewsTest, ThePopupOpensItsPagesOnTheGameServerAndWaits) {
  GameHarness harness;
  Game& game = harness.Boot();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  Tap(game, std::string(kPopup) + "/content/privacyPolicyButton");
  Tap(game, std::string(kPopup) + "/content/termsOfServiceButton");
  EXPECT_THAT(OpenedPages(game), ElementsAre(harness.ServerUrl() + "/privacy", harness.ServerUrl() + "/terms"));
  harness.Advance(5.0);
  EXPECT_FALSE(harness.Trace().Contains("LoadMainSceneMessage"));
  EXPECT_TRUE(Shown(game, kAccept));
}

// Made at loading, every screen is hidden and lies beneath the boot's own views, the loading view
// covering them all.
TEST(BootViewsTest, TheScreensAreMadeHiddenBeneathTheBootViews) {
  GameHarness harness;
  Game& game = harness.Boot();
  EXPECT_THAT(CanvasChildren(game), ElementsAre("LoadCanvas", "SignIn", "InternetConnection"));
  ASSERT_TRUE(harness.WaitForLog("LoadScreens ended"));

  std::vector<std::string> screens = CanvasChildren(game);
  ASSERT_GT(screens.size(), 3u);
  const std::vector<std::string> bootLayers(screens.end() - 3, screens.end());
  EXPECT_THAT(bootLayers, ElementsAre("LoadCanvas", "SignIn", "InternetConnection"));
  screens.resize(screens.size() - 3);
  EXPECT_THAT(screens, IsSupersetOf({"Main", "Settings", "Languages", "ChoiceGirl", "Upgrades", "Dialogue", "Chat",
                                     "Tutorial", "Fader"}));
  for (const std::string& screen : screens) EXPECT_FALSE(Shown(game, screen)) << screen;
  EXPECT_FALSE(Shown(game, "InternetConnection"));
  EXPECT_EQ(engine::HitTest(game.Canvas(), {540, 960}), game.Canvas().Find("LoadCanvas/background"));
}

// A game against a scripted server, for the failures a real one does not make.
class ScriptedBootTest : public ::testing::Test {
 protected:
  ScriptedBootTest() { server.Reply("GET", "/v1/time", {200, R"({"utc_now": "2024-01-31 23:59:59"})"}); }

  Game& Boot() {
    _game = std::make_unique<Game>(
        GameOptions{.contentDir = HEARTLINE_CONTENT_DIR, .dataDir = _data.Path(), .serverUrl = server.BaseUrl()});
    _game->Start();
    return *_game;
  }
  void SignInSucceeds(bool succeeds) {
    server.Reply("POST", "/platform/v1/signin",
                 succeeds ? ScriptedReply{200, R"({"session": "session-0123456789abcdef", "user_id": "u1", "grade": 2,
                                                   "is_test_user": false, "language": "English",
                                                   "environment": "SANDBOX"})"}
                          : ScriptedReply{401, R"({"error": "wrong secret"})"});
  }
  int SignIns() const { return server.Count("POST", "/platform/v1/signin"); }
  // The rest of a boot: the game server's handshake answer, a new player's save, the catalogue.
  void ServeTheBoot() {
    server.Reply("POST", "/platform/v1/handshake", {200, HandshakeAnswer()});
    server.Reply("GET", "/v1/save", {200, R"({"state": null})"});
    server.Reply("POST", "/v1/save", {200, R"({"ok": true})"});
    std::ifstream catalogue(std::filesystem::path(HEARTLINE_CONTENT_DIR) / "Shop/Catalogue.json");
    server.Reply("GET", "/v1/shop", {200, std::string(std::istreambuf_iterator<char>(catalogue), {})});
  }
  static std::string HandshakeAnswer() {
    return nlohmann::json{{"game_rc", 200}, {"message", R"({"token": "t-0123456789", "user_id": "u1"})"}}.dump();
  }

  ScriptedServer server;  // outlives the game, which talks to it to the end

 private:
  engine::TempDir _data;

 protected:
  std::unique_ptr<Game> _game;
};

TEST_F(ScriptedBootTest, AFailedSignInOffersTheRepeatButtonAfterAMinute) {
  SignInSucceeds(false);
  server.Reply("POST", "/platform/v1/handshake", {200, HandshakeAnswer()});
  Game& game = Boot();
  game.Advance(59.5);
  EXPECT_EQ(SignIns(), 1);
  EXPECT_TRUE(Shown(game, "SignIn"));
  EXPECT_FALSE(Shown(game, "SignIn//repeatLogInButton"));
  game.Advance(0.6);
  ASSERT_TRUE(Shown(game, "SignIn//repeatLogInButton"));

  // Still failing: the button is disabled for half a minute, so a second tap asks nothing.
  Tap(game, "SignIn//repeatLogInButton");
  game.Advance(0.5);
  EXPECT_EQ(SignIns(), 2);
  Tap(game, "SignIn//repeatLogInButton");
  game.Advance(0.5);
  EXPECT_EQ(SignIns(), 2);
  EXPECT_TRUE(Shown(game, "SignIn"));

  game.Advance(30.0);
  SignInSucceeds(true);
  Tap(game, "SignIn//repeatLogInButton");
  game.Advance(0.5);
  EXPECT_EQ(SignIns(), 3);
  EXPECT_FALSE(Shown(game, "SignIn"));
  EXPECT_EQ(server.Count("POST", "/platform/v1/handshake"), 1);
}

// Unreachable from the start: the popup covers everything, the sign-in overlay included, until a
// probe gets through.
TEST_F(ScriptedBootTest, TheNoConnectionPopupCoversTheGameWhileTheServerIsUnreachable) {
  server.SetReachable(false);
  Game& game = Boot();
  game.Advance(0.5);
  ASSERT_TRUE(Shown(game, "InternetConnection"));
  const engine::Node* hit = engine::HitTest(game.Canvas(), {540, 960});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Path().substr(0, hit->Path().find('/')), "InternetConnection");

  server.SetReachable(true);
  game.Advance(5.0);
  EXPECT_FALSE(Shown(game, "InternetConnection"));
  server.SetReachable(false);
  game.Advance(5.0);
  EXPECT_TRUE(Shown(game, "InternetConnection"));
}

// A handshake and a save download that fail once hold the boot up by a retry each: the sign-in
// overlay stays until the game server has answered, and the boot gets through.
TEST_F(ScriptedBootTest, AFailedHandshakeAndAFailedSaveDownloadAreTriedAgain) {
  SignInSucceeds(true);
  ServeTheBoot();
  server.ReplyInTurn("POST", "/platform/v1/handshake", {{502, R"({"error": "bad gateway"})"}, {200, HandshakeAnswer()}});
  server.ReplyInTurn("GET", "/v1/save", {{500, R"({"error": "database down"})"}, {200, R"({"state": null})"}});
  Game& game = Boot();
  bool atPrivacyPopup = false;
  const engine::Subscription watch = game.Bus().Subscribe<ShowPrivacyPolicyPopup>(
      [&](const ShowPrivacyPolicyPopup&) { atPrivacyPopup = true; });

  game.Advance(1.0);
  EXPECT_EQ(server.Count("POST", "/platform/v1/handshake"), 1);
  EXPECT_TRUE(Shown(game, "SignIn"));
  game.Advance(2.0);
  EXPECT_EQ(server.Count("POST", "/platform/v1/handshake"), 2);
  EXPECT_FALSE(Shown(game, "SignIn"));
  EXPECT_EQ(server.Count("GET", "/v1/save"), 1);

  ASSERT_TRUE(game.AdvanceUntil([&] { return atPrivacyPopup; }, 30));
  EXPECT_EQ(server.Count("GET", "/v1/save"), 2);
  EXPECT_EQ(SignIns(), 1);
}

// Game time stands still while the instant network waits for an answer; a hanging upload must not
// hold the quit past its limit in real time (curl would wait out the request's own 30 s).
TEST_F(ScriptedBootTest, AQuitHoldsItsLimitInRealTimeWhileAnUploadHangs) {
  SignInSucceeds(true);
  ServeTheBoot();
  auto hanging = std::make_shared<std::atomic<bool>>(false);
  server.On("POST", "/v1/save", [hanging](const ScriptedRequest&) {
    for (int i = 0; i < 4000 && *hanging; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ScriptedReply{200, R"({"ok": true})"};
  });
  Game& game = Boot();
  bool atPrivacyPopup = false;
  const engine::Subscription watch = game.Bus().Subscribe<ShowPrivacyPolicyPopup>(
      [&](const ShowPrivacyPolicyPopup&) { atPrivacyPopup = true; });
  ASSERT_TRUE(game.AdvanceUntil([&] { return atPrivacyPopup; }, 30));
  hanging->store(true);
  IntStorage<std::string>(game.Bus(), "quit").Set("a", 1);
  const int uploads = server.Count("POST", "/v1/save");

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(game.Quit(1.0));
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
  hanging->store(false);
  EXPECT_GT(server.Count("POST", "/v1/save"), uploads) << "the quit's upload went out and hung";
  EXPECT_LT(waited.count(), 5.0);
}

}  // namespace
