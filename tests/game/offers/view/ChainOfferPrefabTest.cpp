// The chain offer's view as the player uses it: the steps left in the window, the current one's
// claim, the column moving up after each claim, the last step closing the view, and the cover
// that never outstays a claim.
#include "game/offers/view/ChainOfferPrefab.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tests/game/offers/view/OfferViewFixture.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ChainOfferPrefabTest : public OfferViewTest {
 protected:
  // A chain window of Anna's second video, `position` steps claimed, ending in 30 minutes, and
  // the welcome window still open after it (2 hours); the chain comes first.
  void OpenChain(int position) {
    StoreActive(Welcome, "Anna", 1, At(2 * 3600));
    StoreActive(Chain, "Anna", 3, At(30 * 60));
    Save().intValues[PositionKey] = position;
    bus.Publish(FirstShowOfferMessage{});
    ASSERT_NE(screen->chainOffer, nullptr);
    Lines();
  }
  void SetSteps(std::vector<ChainOfferRewardData> steps) { loaded.loadedShopDatas.step_offer->steps = std::move(steps); }

  ChainOfferPrefab& View() { return *screen->chainOffer; }
  std::string Label(int step) { return "OfferRewardLabel_" + std::to_string(step); }
  bool Claimable(int step) {
    const auto* button = Find<engine::Button>(Label(step) + "/claimButton");
    return button && button->ActiveInHierarchy() && button->interactable && !Shown(Label(step) + "/lockImage");
  }
  // The claim plays out: the burst, the fade and the move.
  void PlayClaimOut() { loop.Advance(6); }
};

TEST_F(ChainOfferPrefabTest, ShowsTheStepsLeftInTheWindowTheLastWithoutArrowAndOnlyTheFirstClaimable) {
  OpenChain(1);
  EXPECT_EQ(Find(Label(0)), nullptr) << "claimed earlier in this window";
  ASSERT_EQ(View().rewardLabels.size(), 2u);
  EXPECT_EQ(Text(Label(1) + "/background/stepText"), "Step 2");
  EXPECT_EQ(Text(Label(1) + "/rewardsContainer/OfferRewardPrefab_0/text"), "500");
  EXPECT_EQ(Find<engine::Image>(Label(1) + "/rewardsContainer/OfferRewardPrefab_0/icon")->sprite.path,
            "Art/Icons/Money.svg");
  EXPECT_EQ(Text(Label(2) + "/rewardsContainer/OfferRewardPrefab_0/text"), "20");
  EXPECT_TRUE(Shown(Label(1) + "/arrowImage"));
  EXPECT_FALSE(Shown(Label(2) + "/arrowImage"));
  EXPECT_TRUE(Claimable(1));
  EXPECT_FALSE(Claimable(2));
  EXPECT_TRUE(Shown(Label(2) + "/lockImage"));
  EXPECT_FALSE(Shown("blockScreen"));
  EXPECT_EQ(Text("countdownText"), "Ends in 00:30:00");
  // The current step's claim button is the first one on the screen.
  EXPECT_EQ(canvas.Find("Offers//claimButton"), Find(Label(1) + "/claimButton"));
}

TEST_F(ChainOfferPrefabTest, AClaimMovesTheColumnUpAndTheLastClosesTheViewForTheNextOffer) {
  OpenChain(1);
  const engine::Vec2 firstPlace = View().rewardLabels[0]->root.anchoredPosition;
  TapIn(Label(1) + "/claimButton");
  EXPECT_THAT(claims, ElementsAre("Step step_2"));
  EXPECT_TRUE(Shown("blockScreen"));
  EXPECT_TRUE(Shown(Label(1) + "/completedImage"));
  EXPECT_FALSE(Shown(Label(1) + "/claimButton"));
  EXPECT_FALSE(Shown(Label(1) + "/rewardsContainer"));
  EXPECT_FALSE(Claimable(2)) << "not before the column has moved";

  PlayClaimOut();
  EXPECT_EQ(Find(Label(1)), nullptr);
  ASSERT_EQ(View().rewardLabels.size(), 1u);
  EXPECT_EQ(View().rewardLabels[0]->root.anchoredPosition, firstPlace);
  EXPECT_FALSE(Shown("blockScreen"));
  EXPECT_TRUE(Claimable(2));
  EXPECT_TRUE(Shown("countdownText")) << "still counting";

  TapIn(Label(2) + "/claimButton");
  EXPECT_THAT(claims, ElementsAre("Step step_2", "Step step_3"));
  EXPECT_FALSE(Shown("countdownText")) << "the chain is done";
  EXPECT_THAT(Lines(), IsEmpty()) << "the view stays while its claim plays";
  PlayClaimOut();
  EXPECT_THAT(Lines(), ElementsAre("Screen Offers off", "Screen Offers on", "Offer WelcomeOffer"));
  EXPECT_NE(screen->welcomeOffer, nullptr);
  EXPECT_TRUE(Shown("WelcomeOfferPrefab"));
}

TEST_F(ChainOfferPrefabTest, AColumnMovesUpInWellUnderASecond) {
  OpenChain(0);
  TapIn(Label(0) + "/claimButton");
  // Until the fade is over the column stands still; from then on it takes well under a second.
  ASSERT_TRUE(RunUntil([&] { return View().rewardLabels[1]->ignoreLayout; }, 6));
  const double started = loop.Time();
  ASSERT_TRUE(RunUntil([&] { return !Shown("blockScreen"); }, 1));
  EXPECT_LT(loop.Time() - started, 0.6);
  EXPECT_GT(loop.Time() - started, 0.2) << "a move the eye can follow";
}

TEST_F(ChainOfferPrefabTest, AStepOfJackpotThenMoneyBurstsMoneyOnlyFromTheSecondPointOfTheListForTwo) {
  SetSteps({{"pair", {{ResourceType::Jackpot, 1}, {ResourceType::Money, 500}}}, {"next", {{ResourceType::Money, 5}}}});
  OpenChain(0);
  TapIn(Label(0) + "/claimButton");
  const std::vector<const engine::Image*> copies = FlyingCopies();
  ASSERT_EQ(copies.size(), 10u) << "at most ten copies, and none for the jackpot";
  const engine::Vec2 second = Centre(*Find(Label(0) + "/animationStartPoints_2/point_1"));
  for (const engine::Image* copy : copies) {
    EXPECT_EQ(copy->sprite.path, "Art/Icons/Money.svg");
    EXPECT_NEAR(Centre(*copy).x, second.x, 0.01);
    EXPECT_NEAR(Centre(*copy).y, second.y, 0.01);
  }
}

TEST_F(ChainOfferPrefabTest, TheBurstReusesItsVanishedCopies) {
  OpenChain(0);
  TapIn(Label(0) + "/claimButton");  // 10 energy: ten copies
  PlayClaimOut();
  const std::size_t made = Find("animationContainer")->ChildCount();
  EXPECT_EQ(made, 10u);
  EXPECT_THAT(FlyingCopies(), IsEmpty()) << "all landed";
  TapIn(Label(1) + "/claimButton");  // 500 money: ten copies again
  EXPECT_EQ(FlyingCopies().size(), 10u);
  EXPECT_EQ(Find("animationContainer")->ChildCount(), made);
}

// Claims that leave nothing to wait for: the cover still comes off and the column still moves.
struct QuickClaimCase {
  std::string name;
  std::vector<OfferRewardData> rewards;
  bool fadeImages;
};

void PrintTo(const QuickClaimCase& c, std::ostream* out) { *out << c.name; }

class ChainQuickClaimTest : public ChainOfferPrefabTest, public ::testing::WithParamInterface<QuickClaimCase> {};

TEST_P(ChainQuickClaimTest, NeverLeavesTheCoverOn) {
  SetSteps({{"first", GetParam().rewards}, {"second", {{ResourceType::Money, 5}}}});
  OpenChain(0);
  if (!GetParam().fadeImages) View().rewardLabels[0]->fadeOutImages.clear();
  TapIn(Label(0) + "/claimButton");
  PlayClaimOut();
  EXPECT_FALSE(Shown("blockScreen"));
  EXPECT_EQ(Find(Label(0)), nullptr);
  EXPECT_TRUE(Claimable(1));
}

INSTANTIATE_TEST_SUITE_P(
    Claims, ChainQuickClaimTest,
    ::testing::Values(QuickClaimCase{"NothingThatBursts", {{ResourceType::Jackpot, 1}, {ResourceType::EventValue, 5}}, true},
                      QuickClaimCase{"NothingToFade", {{ResourceType::Money, 100}}, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(ChainOfferPrefabTest, AnEndedWindowTakesNoClaimAndTheViewCloses) {
  OpenChain(0);
  ServerTimeIs(At(30 * 60 + 1));  // past the end, before the window's timer has come round
  TapIn(Label(0) + "/claimButton");
  EXPECT_THAT(claims, IsEmpty());
  // Closing asks the controller for the next offer, which first ends the window it finds over.
  EXPECT_THAT(Lines(),
              ElementsAre("Screen Offers off", "Disable ChainOffer", "Screen Offers on", "Offer WelcomeOffer"));
}

TEST_F(ChainOfferPrefabTest, TheBackButtonAndTheWindowsEndCloseTheView) {
  OpenChain(0);
  TapIn("backButton");
  EXPECT_THAT(Lines(), ElementsAre("Screen Offers off", "Screen Offers on", "Offer WelcomeOffer"));

  bus.Publish(ChangeScreenMessage{ScreenId::Offers, true});
  bus.Publish(OfferContentRequest{Chain});  // as the hub's button opens it
  Lines();
  PassMinutes(31);
  EXPECT_THAT(Lines(), ElementsAre("Disable ChainOffer", "Screen Offers off")) << "nothing left in the queue";
  EXPECT_FALSE(screen->IsShown());
}

TEST_F(ChainOfferPrefabTest, AChainClaimedToItsEndShowsNoSteps) {
  OpenChain(3);
  EXPECT_TRUE(View().rewardLabels.empty());
  EXPECT_EQ(Find("claimButton"), nullptr);
}

}  // namespace
