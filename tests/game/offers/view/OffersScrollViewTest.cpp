// The hub's offer buttons: which offers they show for the current character, their countdowns,
// the window's end checked on every refresh and tap, and the strip following the hub's main
// controls.
#include "game/offers/view/OffersScrollView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/daily/DailyRewardController.h"
#include "game/daily/DailyRewardSettings.h"
#include "game/hub/MainScreenAndroid.h"
#include "game/screens/ScreenMessages.h"
#include "tests/game/offers/view/OfferViewFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class OffersScrollViewTest : public OfferViewTest {
 protected:
  void SetUp() override {
    OfferViewTest::SetUp();
    // As loading makes the hub.
    hub.Construct(userData, npcController, achievements);
    hub.ConstructViews(offersDataProvider, controller, npcController, dailyRewardController);
    hub.Awake();
    hub.Hide();
    hub.Start();
  }

  // The hub with the character in view: its main controls up.
  void ShowHub() {
    bus.Publish(ChangeScreenMessage{ScreenId::Main, true});
    bus.Publish(EnableMainUIMessage{});
    Lines();
  }
  bool ButtonShown(const std::string& name) {
    const engine::Node* node = canvas.Find("Main//" + name);
    return node && node->ActiveInHierarchy();
  }
  std::string Countdown(const std::string& button) {
    return canvas.Find<engine::Text>("Main//" + button + "/timerBackground/countdownText")->text;
  }
  static void SetCurrentCharacter(const std::string& id) { Save().stringValues["_current_character_"] = id; }

  DailyRewardSettings dailyRewardSettings{.dailyRewardsDatas = {{.rewardsDatas = {{}}}}};
  DailyRewardController dailyRewardController{dailyRewardSettings, bus, loop};
  AchievementSettings noAchievements;
  AchievementsProvider achievements{bus, userData, noAchievements};
  MainScreenAndroid hub{canvas, bus, loop};
};

// The chain button shows only for the character of the first active chain window found, whatever
// other window the current character may have.
TEST_F(OffersScrollViewTest, TheChainButtonShowsOnlyForTheCharacterOfTheFirstActiveWindow) {
  StoreActive(Chain, "Anna", 3, At(30 * 60));
  Save().intValues[SlotKey(Chain, "Bella", 2)] = 1;  // Bella's own window, found second
  SetCurrentCharacter("Bella");
  ShowHub();
  EXPECT_FALSE(ButtonShown("ChainOfferButton"));

  SetCurrentCharacter("Anna");
  ShowHub();
  EXPECT_TRUE(ButtonShown("ChainOfferButton"));
  EXPECT_FALSE(ButtonShown("WelcomeOfferButton"));
  EXPECT_EQ(Countdown("ChainOfferButton"), "00:30:00");
}

TEST_F(OffersScrollViewTest, ButtonsCountDownTheWholeHoursEverySecondStackedFromTheTop) {
  StoreActive(Welcome, "Anna", 1, At(26 * 3600));
  StoreActive(Chain, "Anna", 3, At(30 * 60));
  ShowHub();
  ASSERT_TRUE(ButtonShown("WelcomeOfferButton"));
  ASSERT_TRUE(ButtonShown("ChainOfferButton"));
  EXPECT_EQ(Countdown("WelcomeOfferButton"), "26:00:00");
  loop.Advance(1);
  EXPECT_EQ(Countdown("WelcomeOfferButton"), "25:59:59");
  EXPECT_EQ(Countdown("ChainOfferButton"), "00:29:59");
  const engine::Rect welcome = canvas.Find("Main//WelcomeOfferButton")->WorldRect();
  const engine::Rect chain = canvas.Find("Main//ChainOfferButton")->WorldRect();
  const engine::Rect strip = canvas.Find("Main/offersContent")->WorldRect();
  EXPECT_EQ(welcome.y, strip.y);
  EXPECT_LT(welcome.y + welcome.h, chain.y);
}

TEST_F(OffersScrollViewTest, ALoneButtonTakesTheTopPlace) {
  StoreActive(Chain, "Anna", 3, At(30 * 60));
  ShowHub();
  EXPECT_EQ(canvas.Find("Main//ChainOfferButton")->WorldRect().y, canvas.Find("Main/offersContent")->WorldRect().y);
}

TEST_F(OffersScrollViewTest, AButtonWhoseWindowHasEndedIsNotShown) {
  StoreActive(Welcome, "Anna", 1, At(-60));  // still Active: no restore has looked at it yet
  ShowHub();
  EXPECT_FALSE(ButtonShown("WelcomeOfferButton"));
}

TEST_F(OffersScrollViewTest, AButtonGoesWhenItsCountdownRunsOut) {
  StoreActive(Welcome, "Anna", 1, At(3));
  ShowHub();
  ASSERT_TRUE(ButtonShown("WelcomeOfferButton"));
  loop.Advance(3);
  EXPECT_FALSE(ButtonShown("WelcomeOfferButton"));
  EXPECT_FALSE(hub.offersScrollView.buttons[0]->countdown.IsRunning());
}

TEST_F(OffersScrollViewTest, ATapOpensTheOfferWhileItsWindowLasts) {
  StoreActive(Welcome, "Anna", 1, At(10));
  ShowHub();
  Tap(canvas, "Main//WelcomeOfferButton");
  EXPECT_THAT(Lines(), ElementsAre("Screen Offers on", "Offer WelcomeOffer"));
  EXPECT_TRUE(Shown("WelcomeOfferPrefab"));

  bus.Publish(ChangeScreenMessage{ScreenId::Offers, false});
  Lines();
  ServerTimeIs(At(20));  // the window ended since the last tick
  Tap(canvas, "Main//WelcomeOfferButton");
  EXPECT_THAT(Lines(), IsEmpty());
  EXPECT_FALSE(ButtonShown("WelcomeOfferButton"));
}

TEST_F(OffersScrollViewTest, TheStripFollowsTheHubsMainControls) {
  StoreActive(Welcome, "Anna", 1, At(3600));
  bus.Publish(ChangeScreenMessage{ScreenId::Main, true});
  EXPECT_FALSE(ButtonShown("WelcomeOfferButton")) << "a fresh hub shows no main controls";
  bus.Publish(EnableMainUIMessage{});
  EXPECT_TRUE(ButtonShown("WelcomeOfferButton"));

  Tap(canvas, "Main/upgradeButton");
  EXPECT_FALSE(hub.offersScrollView.buttons[0]->button.active);
  EXPECT_FALSE(hub.offersScrollView.buttons[0]->countdown.IsRunning());
  bus.Publish(BackToMainScreenMessage{});
  EXPECT_TRUE(ButtonShown("WelcomeOfferButton"));
  EXPECT_TRUE(hub.offersScrollView.buttons[0]->countdown.IsRunning());
}

TEST_F(OffersScrollViewTest, TheButtonsFollowTheOffersAsTheyOpenAndEnd) {
  ShowHub();
  EXPECT_FALSE(ButtonShown("WelcomeOfferButton"));
  Open("Anna_2");
  bus.Publish(ShowOffersMessage{});  // the welcome window opens, and its view with it
  EXPECT_TRUE(ButtonShown("WelcomeOfferButton"));
  TapIn("claimButton");
  TapIn("backButton");
  EXPECT_FALSE(ButtonShown("WelcomeOfferButton")) << "claimed";

  Open("Anna_4");
  bus.Publish(ShowOffersMessage{});
  EXPECT_TRUE(ButtonShown("ChainOfferButton"));
  PassMinutes(61);  // the chain window's timer ends it
  EXPECT_FALSE(ButtonShown("ChainOfferButton"));
}

}  // namespace
