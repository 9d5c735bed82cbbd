// The welcome offer's view as the player uses it: the gift and its time left when it opens, the
// claim and its burst, and the ways it closes.
#include "game/offers/view/WelcomeOfferPrefab.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/game/offers/view/OfferViewFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the welcome view by taps and by moving the clocks, then checks the texts on screen, the
// claim requests sent and the screen and offer messages in order. A test either stores an already
// active window and has it shown, or unlocks the video and lets the controller open a new one.
// Lines() empties its log on each call, so an expectation covers only what came after the previous
// call. The loop drives timers and animations, while the server clock can be moved alone to end a
// window before its timer fires.
class WelcomeOfferPrefabTest : public OfferViewTest {
 protected:
  WelcomeOfferPrefabTest() {
    // Two rewards, so the burst starts from the points of animationStartPoints_2, one point for
    // each reward.
    loaded.loadedShopDatas.conversion_offer->rewards = {{ResourceType::Money, 20000}, {ResourceType::Crystals, 100}};
  }
  // A welcome window from an earlier run, ending at `end`.
  void OpenWelcome(engine::DateTime end) {
    // Slot 1 is Anna_2, the first video in her content list.
    StoreActive(Welcome, "Anna", 1, end);
    bus.Publish(FirstShowOfferMessage{});
    ASSERT_NE(screen->welcomeOffer, nullptr);
    Lines();
  }
};

TEST_F(WelcomeOfferPrefabTest, OpensOnTheFirstVideoWithItsRewardsAndTheWholeDayLeft) {
  // In minutes, and set before the window opens, since the new window's end is reckoned from it.
  loaded.loadedShopDatas.conversion_offer->recovery_time = 24 * 60;
  Open("Anna_2");
  bus.Publish(ShowOffersMessage{});
  ASSERT_TRUE(Shown("WelcomeOfferPrefab"));
  EXPECT_EQ(Text("title"), "Welcome gift");
  EXPECT_EQ(Text("rewardsContainer/OfferRewardPrefab_0/text"), "20K");
  EXPECT_EQ(Find<engine::Image>("rewardsContainer/OfferRewardPrefab_0/icon")->sprite.path, "Art/Icons/Money.svg");
  EXPECT_EQ(Text("rewardsContainer/OfferRewardPrefab_1/text"), "100");
  EXPECT_EQ(Find<engine::Image>("rewardsContainer/OfferRewardPrefab_1/icon")->sprite.path, "Art/Icons/Crystals.svg");
  EXPECT_EQ(Text("countdownText"), "Ends in 24:00:00");
  loop.Advance(1);
  EXPECT_EQ(Text("countdownText"), "Ends in 23:59:59");
}

struct CountdownCase {
  int secondsLeft;
  std::string text;
};

// GoogleTest finds this by the argument's type and names the case by its text in failure messages.
void PrintTo(const CountdownCase& c, std::ostream* out) { *out << c.text; }

class WelcomeCountdownTest : public WelcomeOfferPrefabTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(WelcomeCountdownTest, CountsTheWholeHoursLeft) {
  OpenWelcome(At(GetParam().secondsLeft));
  EXPECT_EQ(Text("countdownText"), "Ends in " + GetParam().text);
}

// Hours run past 24 instead of turning into days: 26 * 3600 + 3 * 60 + 4 = 93784 seconds reads
// 26:03:04.
INSTANTIATE_TEST_SUITE_P(Windows, WelcomeCountdownTest,
                         ::testing::Values(CountdownCase{26 * 3600, "26:00:00"},
                                           CountdownCase{26 * 3600 + 3 * 60 + 4, "26:03:04"},
                                           CountdownCase{59, "00:00:59"}));

TEST_F(WelcomeOfferPrefabTest, TheClaimBurstsTheRewardsAndTakesAwayTheButtonAndTheCountdown) {
  OpenWelcome(At(3600));
  TapIn("claimButton");
  EXPECT_THAT(claims, ElementsAre("Welcome welcome"));
  EXPECT_FALSE(Shown("claimButton"));
  EXPECT_FALSE(Shown("countdownText"));
  // Read before the loop is advanced, while the copies still stand at their start points; the
  // container holds the ten of money first, then the ten of crystals.
  const auto copies = FlyingCopies();
  ASSERT_EQ(copies.size(), 20u) << "ten copies of each reward";
  const engine::Vec2 money = Centre(*Find("animationStartPoints_2/point_0"));
  const engine::Vec2 crystals = Centre(*Find("animationStartPoints_2/point_1"));
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const engine::Vec2 start = i < 10 ? money : crystals;
    EXPECT_EQ(copies[i]->sprite.path, i < 10 ? "Art/Icons/Money.svg" : "Art/Icons/Crystals.svg");
    EXPECT_NEAR(Centre(*copies[i]).x, start.x, 0.01);
    EXPECT_NEAR(Centre(*copies[i]).y, start.y, 0.01);
  }

  loop.Advance(5);
  EXPECT_THAT(FlyingCopies(), IsEmpty());
  EXPECT_TRUE(log.Contains(ExplodeOfferRewardAnimation::FinishedLog));
  EXPECT_FALSE(Shown("countdownText")) << "stopped, not ticking back in";
  EXPECT_THAT(Lines(), IsEmpty()) << "the view waits for the player";
  TapIn("backButton");
  EXPECT_THAT(Lines(), ElementsAre("Screen Offers off"));
}

TEST_F(WelcomeOfferPrefabTest, AnEndedWindowTakesNoClaimAndTheViewCloses) {
  OpenWelcome(At(10));
  // Only the server clock jumps; the loop's timers stand still, so the tap itself has to find the
  // window over.
  ServerTimeIs(At(20));  // past the end, before the window's timer has come round
  TapIn("claimButton");
  EXPECT_THAT(claims, IsEmpty());
  // Closing asks the controller for the next offer, which first ends the window it finds over.
  EXPECT_THAT(Lines(), ElementsAre("Screen Offers off", "Disable WelcomeOffer"));
}

TEST_F(WelcomeOfferPrefabTest, TheWindowsEndClosesTheView) {
  OpenWelcome(At(60));
  // Here the timer ends the window first and the view closes in answer, so Disable comes before
  // the screen going off, the reverse of a refused claim.
  loop.Advance(61);
  EXPECT_THAT(Lines(), ElementsAre("Disable WelcomeOffer", "Screen Offers off"));
  EXPECT_FALSE(screen->IsShown());
}

TEST_F(WelcomeOfferPrefabTest, AViewClosedByThePlayerStaysOutOfItsWindowsEnd) {
  OpenWelcome(At(60));
  TapIn("backButton");
  EXPECT_THAT(Lines(), ElementsAre("Screen Offers off"));
  loop.Advance(61);
  EXPECT_THAT(Lines(), ElementsAre("Disable WelcomeOffer")) << "closed once, so nothing asks for the next offer again";
}

TEST_F(WelcomeOfferPrefabTest, TheLandscapeScreenHoldsTheWholePanel) {
  // Resized before the view opens; the claim at the end shows that the button can still be tapped
  // in this layout.
  canvas.Place({0, 0}, {0, 0}, engine::kLandscapeCanvas);
  OpenWelcome(At(3600));
  const engine::Rect screenRect = canvas.WorldRect();
  for (const char* part : {"ribbon", "panel"}) {
    SCOPED_TRACE(part);
    const engine::Rect rect = Find(part)->WorldRect();
    EXPECT_GE(rect.y, screenRect.y);
    EXPECT_LE(rect.y + rect.h, screenRect.y + screenRect.h);
  }
  TapIn("claimButton");
  EXPECT_THAT(claims, ElementsAre("Welcome welcome"));
}

}  // namespace
