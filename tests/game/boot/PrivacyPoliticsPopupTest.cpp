// The privacy popup on its own: hidden until asked for, its pages opened at their addresses on the
// game server, the acceptance stored before the game is released. Taps go through hit testing.
#include "game/startup/PrivacyPoliticsPopup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/platform/BrowserOpener.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"
#include "game/core/CoreMessages.h"
#include "game/core/UserStorage.h"
#include "game/core/StartupMessages.h"
#include "game/startup/ProcessState.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PrivacyPoliticsPopupTest : public ::testing::Test {
 protected:
  // Both observers append to the same `events` list, which is what lets a test compare the order
  // of storing and releasing. The page settings are only defaults, and a test may replace them
  // before calling Construct.
  PrivacyPoliticsPopupTest() {
    ProcessState::Reset();
    settings.privacyPolicyURL = "/privacy";
    settings.termsOfServiceURL = "/terms";
    _subscriptions += bus.Subscribe<StorageRequest>([this](const StorageRequest&) { events.push_back("stored"); });
    _subscriptions += bus.Subscribe<LoadMainSceneMessage>(
        [this](const LoadMainSceneMessage&) { events.push_back("LoadMainSceneMessage"); });
  }
  ~PrivacyPoliticsPopupTest() override { ProcessState::Reset(); }

  // Kept apart from the fixture's constructor so that a test can change `settings` first.
  void Construct() { popup.Construct(settings, server, browser); }
  // Presses and releases at the centre of the node's world rectangle: x 100 and width 40 give 120.
  // The pointer gets a position, not the node, so a button that is hidden or covered is not
  // reached.
  void Tap(const engine::Node& node) {
    const engine::Rect rect = node.WorldRect();
    const engine::Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
    pointer.Down(centre);
    pointer.Up(centre);
  }

  engine::Bus bus;
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  engine::Pointer pointer{canvas};
  engine::RecordingBrowserOpener browser;
  GameSettings settings;
  ServerAddress server{"http://127.0.0.1:8080/"};
  PrivacyPoliticsPopup popup{canvas, bus, loop};
  std::vector<std::string> events;  // "stored" for each StorageRequest, and LoadMainSceneMessage

 private:
  // Declared last and so destroyed first: the handlers, which capture the fixture, go before
  // `events` and `bus` do.
  engine::DisposableBag _subscriptions;
};

TEST_F(PrivacyPoliticsPopupTest, StaysHiddenAndUntouchableUntilAskedFor) {
  Construct();
  EXPECT_FALSE(popup.background.ActiveInHierarchy());
  EXPECT_FALSE(popup.content.ActiveInHierarchy());
  // The button has its place even while hidden, yet the tap must neither store anything nor
  // release the game.
  Tap(popup.acceptButton);
  EXPECT_THAT(events, IsEmpty());

  bus.Publish(ShowPrivacyPolicyPopup{});
  EXPECT_TRUE(popup.background.ActiveInHierarchy());
  EXPECT_TRUE(popup.content.ActiveInHierarchy());
}

// The acceptance is in the save before anything hears that the game begins.
TEST_F(PrivacyPoliticsPopupTest, AcceptingStoresTheStatusThenReleasesTheGame) {
  Construct();
  bus.Publish(ShowPrivacyPolicyPopup{});
  Tap(popup.acceptButton);
  // An exact match: one save request, then one release, with nothing repeated.
  EXPECT_THAT(events, ElementsAre("stored", "LoadMainSceneMessage"));
  EXPECT_EQ(UserStaticStorage::Current()->intValues.at("_privacy_policy_show_status_"), 1);
}

struct PageCase {
  const char* name;
  std::string privacyPolicyURL;
  std::string termsOfServiceURL;
  std::vector<std::string> opened;  // privacy, then terms
};
// Found by GoogleTest through argument-dependent lookup, so a failing case is reported by its name
// instead of a dump of its bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class PrivacyPoliticsPageTest : public PrivacyPoliticsPopupTest, public ::testing::WithParamInterface<PageCase> {};

// Reading the pages leaves the popup up and the game waiting.
TEST_P(PrivacyPoliticsPageTest, OpensEachPageAtItsAddress) {
  // Replaces the fixture's defaults before Construct receives the settings.
  settings.privacyPolicyURL = GetParam().privacyPolicyURL;
  settings.termsOfServiceURL = GetParam().termsOfServiceURL;
  Construct();
  bus.Publish(ShowPrivacyPolicyPopup{});
  Tap(popup.privacyPolicyButton);
  Tap(popup.termsOfServiceButton);
  // The privacy button is tapped first, so the list must match in order as well as in content.
  EXPECT_EQ(browser.Opened(), GetParam().opened);
  EXPECT_THAT(events, IsEmpty());
  EXPECT_TRUE(popup.content.ActiveInHierarchy());
}

// The server address ends in a slash and the paths begin with one, yet the expected result has a
// single slash where they join. Whole addresses, with either scheme, must come through unchanged
// and without the server in front.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PrivacyPoliticsPageTest,
    ::testing::Values(
        PageCase{"PathsOnTheGameServer", "/privacy", "/terms",
                 {"http://127.0.0.1:8080/privacy", "http://127.0.0.1:8080/terms"}},
        PageCase{"WholeAddressesKept", "https://heartline.example/privacy", "http://heartline.example/terms",
                 {"https://heartline.example/privacy", "http://heartline.example/terms"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
