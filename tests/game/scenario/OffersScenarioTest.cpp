// The welcome and chain offers in a whole game against a real server, tapped as a finger would:
// the first video bought in the dialogue opens the welcome offer once the dialogue closes, its
// countdown runs on the offer and on the hub's button, it ends after its day (also while the game
// is closed); a later video opens a chain claimed step by step, and a chain claimed to its end
// leaves the next video's chain alone when the first one's hour is up.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/ui/HitTest.h"
#include "engine/ui/Text.h"
#include "game/characters/NpcController.h"
#include "game/core/LoadedDataProvider.h"
#include "game/core/ResourceManager.h"
#include "game/core/UserData.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserStorage.h"
#include "game/startup/MainSceneLoader.h"
#include "protocol/TutorialType.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/GameHarness.h"

namespace {

constexpr const char* Welcome = "Offers//WelcomeOfferPrefab";
constexpr const char* Chain = "Offers//ChainOfferPrefab";
constexpr const char* WelcomeButton = "Main//WelcomeOfferButton";
constexpr const char* ChainButton = "Main//ChainOfferButton";
constexpr double Hour = 3600;

class OffersScenarioTest : public ::testing::Test {
 protected:
  Game& game() { return harness.CurrentGame(); }
  engine::Node& Canvas() { return game().Canvas(); }
  bool Shown(const std::string& path) {
    const engine::Node* node = Canvas().Find(path);
    return node && node->ActiveInHierarchy();
  }
  bool WaitShown(const std::string& path, double timeout = 10) {
    return game().AdvanceUntil([&] { return Shown(path); }, timeout);
  }
  // Shown and not covered: a tap there would reach it.
  bool Reachable(const std::string& path) {
    engine::Node* node = Canvas().Find(path);
    if (!node || !node->ActiveInHierarchy()) return false;
    const engine::Rect rect = node->WorldRect();
    return engine::ButtonAt(Canvas(), {rect.x + rect.w / 2, rect.y + rect.h / 2}) == node;
  }
  void TapWhenShown(const std::string& path, double timeout = 20) {
    ASSERT_TRUE(game().AdvanceUntil([&] { return Reachable(path); }, timeout)) << path;
    Tap(Canvas(), path);
  }
  std::string Text(const std::string& path) {
    const engine::Text* text = Canvas().Find<engine::Text>(path);
    return text ? text->text : "(no " + path + ")";
  }
  // Time passes in the game: the frames run, a second at a time while something moves.
  void Pass(double seconds) { game().Loop().FastForward(seconds, 1.0); }

  // A player past the privacy policy and the whole tutorial whose dialogue with Mila has reached
  // node `node`, with her content before that node open; `more` adds to that save.
  void BootAtNode(int node, const std::function<void(UserStorage&)>& more = {}) {
    harness.Boot();
    ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
    character = game().Get<NpcController>().GetNpcSettings().front();
    ASSERT_TRUE(harness.Quit());
    UserStorage save;
    save.intValues[std::string("_") + MainSceneLoader::PrivacyPolicyStatusKey + "_"] = 1;
    const int last = static_cast<int>(TutorialType::RouletteSpinButton);
    for (int step = static_cast<int>(TutorialType::Greeting); step <= last; ++step) {
      save.intValues["tutorial_" + std::string(ToString(static_cast<TutorialType>(step))) + "_"] = 1;
    }
    save.intValues["_current_node_Mila_"] = node;
    for (int index = 0; index < node; ++index) save.intValues["available_content_" + MilaContent(index) + "_"] = 2;
    if (more) more(save);
    harness.StoreSave(save);
    harness.Restart();
    ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
    harness.Advance(0.1);
  }
  std::string MilaContent(int index) const { return Content(index).id; }
  const NpcContent& Content(int index) const { return character.content.at(static_cast<std::size_t>(index)); }

  // From the hub: buys the gift `caption` on the tab of its group, plays the node it opens with
  // its first answer, buys the node's video or photo with crystals when `buyContent`, and
  // continues to the hub.
  void BuyAGiftAndPlayItsNode(const std::string& caption, bool buyContent, const std::string& tab = "Beauty") {
    TapWhenShown("Main/characterButton");
    TapWhenShown("Main/upgradeButton");
    if (Reachable("Upgrades/tabsContainer/" + tab)) Tap(Canvas(), "Upgrades/tabsContainer/" + tab);
    TapWhenShown("Upgrades//" + caption + "_Buy_Button");
    TapWhenShown("Dialogue//playerAnswersViews_0");
    if (buyContent) {
      TapWhenShown("Dialogue//girlPhotoAnswerView/photoButton");
      TapWhenShown("Dialogue//buyContentButton");
      TapWhenShown("Dialogue//backButtonInBigPhoto");
    }
    TapWhenShown("Dialogue//bigContinueButton");
  }

  // Claims the chain step the view shows first, once it is claimable, and waits for the column
  // to settle (or for the view to close after the last step).
  void ClaimTheStep(int step) {
    const std::string label = std::string(Chain) + "//OfferRewardLabel_" + std::to_string(step);
    ASSERT_TRUE(game().AdvanceUntil([&] { return !Shown(label + "/lockImage"); }, 10)) << label;
    TapWhenShown(label + "/claimButton");
    ASSERT_TRUE(game().AdvanceUntil([&] { return !Shown(label) && !Shown(std::string(Chain) + "//blockScreen"); }, 10))
        << label << " moves on";
  }

  // A new player's first video bought and the welcome offer on screen.
  void OpenTheWelcomeOffer() {
    BootAtNode(2);
    auto& wallet = game().Get<ResourceManager>();
    wallet.SetDollars(100);
    wallet.SetCrystals(Content(2).cost);
    BuyAGiftAndPlayItsNode("Upgrades.Mila.Tulips", true);
    ASSERT_TRUE(WaitShown(Welcome, 1));
  }

  std::optional<int> Saved(const std::string& key) {
    const std::optional<UserStorage> save = harness.StoredSave();
    if (!save) return std::nullopt;
    const auto found = save->intValues.find(key);
    return found == save->intValues.end() ? std::nullopt : std::optional(found->second);
  }

  GameHarness harness;
  NpcSettings character;  // Mila, as the shipped content has her
};

TEST_F(OffersScenarioTest, TheWelcomeOfferOpensWhenTheFirstVideoIsBoughtAndTheDialogueCloses) {
  BootAtNode(2);
  ASSERT_EQ(Content(2).Type, ContentType::Video) << "the shipped first video";
  auto& wallet = game().Get<ResourceManager>();
  wallet.SetDollars(100);
  wallet.SetCrystals(Content(2).cost);
  EXPECT_FALSE(Shown(WelcomeButton));

  TapWhenShown("Main/characterButton");
  TapWhenShown("Main/upgradeButton");
  TapWhenShown("Upgrades//Upgrades.Mila.Tulips_Buy_Button");
  TapWhenShown("Dialogue//playerAnswersViews_0");
  TapWhenShown("Dialogue//girlPhotoAnswerView/photoButton");
  TapWhenShown("Dialogue//buyContentButton");
  EXPECT_EQ(wallet.Crystals(), 0);
  TapWhenShown("Dialogue//backButtonInBigPhoto");
  harness.Advance(1);
  EXPECT_FALSE(Shown(Welcome)) << "not while the dialogue is on";
  TapWhenShown("Dialogue//bigContinueButton");
  ASSERT_TRUE(WaitShown(Welcome, 1));
  EXPECT_EQ(Text(std::string(Welcome) + "//countdownText"), "Ends in 24:00:00");
  harness.Advance(1);
  EXPECT_EQ(Text(std::string(Welcome) + "//countdownText"), "Ends in 23:59:59");

  Tap(Canvas(), std::string(Welcome) + "//backButton");
  ASSERT_TRUE(WaitShown(WelcomeButton, 1)) << "the hub keeps it within reach";
  harness.Advance(60);
  EXPECT_EQ(Text(std::string(WelcomeButton) + "//countdownText"), "23:58:59");
  EXPECT_TRUE(harness.Quit());
  EXPECT_EQ(Saved("_WelcomeOffer_Mila_2_"), 1);
}

TEST_F(OffersScenarioTest, TheWelcomeOfferEndsAfterItsDay) {
  OpenTheWelcomeOffer();
  Tap(Canvas(), std::string(Welcome) + "//backButton");
  Pass(24 * Hour - 30);
  EXPECT_TRUE(Shown(WelcomeButton));
  EXPECT_EQ(Text(std::string(WelcomeButton) + "//countdownText"), "00:00:30");
  Pass(31);
  EXPECT_FALSE(Shown(WelcomeButton));
  EXPECT_TRUE(harness.Quit());
  EXPECT_EQ(Saved("_WelcomeOffer_Mila_2_"), 2);
}

TEST_F(OffersScenarioTest, TheWelcomeOfferComesBackInTheNextRunUntilItsDayIsOverWhileTheGameIsClosed) {
  OpenTheWelcomeOffer();
  Tap(Canvas(), std::string(Welcome) + "//backButton");
  ASSERT_TRUE(harness.Quit());

  harness.SetServerClockOffset(static_cast<std::int64_t>(23 * Hour));
  harness.Restart();
  ASSERT_TRUE(WaitShown(Welcome, GameHarness::BootLimit)) << "shown again at the first visit of the hub";
  const std::string left = Text(std::string(Welcome) + "//countdownText");
  EXPECT_TRUE(left.starts_with("Ends in 00:59:") || left.starts_with("Ends in 01:00:")) << left;
  Tap(Canvas(), std::string(Welcome) + "//backButton");
  ASSERT_TRUE(harness.Quit());

  harness.SetServerClockOffset(static_cast<std::int64_t>(25 * Hour));
  harness.Restart();
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  harness.Advance(2);
  EXPECT_FALSE(Shown(Welcome));
  EXPECT_FALSE(Shown(WelcomeButton));
  EXPECT_TRUE(harness.Quit());
  EXPECT_EQ(Saved("_WelcomeOffer_Mila_2_"), 2);
}

TEST_F(OffersScenarioTest, AChainIsClaimedStepByStepToItsEnd) {
  BootAtNode(5, [](UserStorage& save) { save.intValues["_WelcomeOffer_Mila_2_"] = 2; });
  ASSERT_EQ(Content(5).Type, ContentType::Video) << "the shipped second video";
  auto& wallet = game().Get<ResourceManager>();
  wallet.SetDollars(100);
  wallet.SetCrystals(Content(5).cost);
  BuyAGiftAndPlayItsNode("Upgrades.Mila.Tulips", true);
  ASSERT_TRUE(WaitShown(Chain, 1));

  const auto& steps = game().Get<LoadedDataProvider>().GetShopData().step_offer->steps;
  ASSERT_GE(steps.size(), 2u);
  for (std::size_t step = 0; step < steps.size(); ++step) {
    std::map<ResourceType, int> expected;
    for (const ResourceType type : {ResourceType::Money, ResourceType::Crystals, ResourceType::Energy}) {
      expected[type] = game().Get<UserData>().Resources.Get(type, false);
    }
    for (const OfferRewardData& reward : steps[step].rewards) expected[reward.type] += reward.amount;
    ClaimTheStep(static_cast<int>(step));
    for (const auto& [type, amount] : expected) {
      EXPECT_EQ(game().Get<UserData>().Resources.Get(type, false), amount) << ToString(type) << " after step " << step;
    }
    EXPECT_EQ(Shown(Chain), step + 1 < steps.size()) << "the view closes after the last step";
  }
  EXPECT_FALSE(Shown(ChainButton));
  EXPECT_TRUE(harness.Quit());
  EXPECT_EQ(Saved("_ChainOffer_Mila_5_"), 2);
  EXPECT_EQ(Saved("_ChainOffer_bought_index_"), 0);
}

// The whole chain of the second video claimed within its hour, then the third video opened: the
// first window's timer, still running, leaves the new window alone.
TEST_F(OffersScenarioTest, TheFirstChainsTimerLeavesTheNextVideosChainAlone) {
  BootAtNode(5, [](UserStorage& save) { save.intValues["_WelcomeOffer_Mila_2_"] = 2; });
  ASSERT_EQ(Content(8).Type, ContentType::Video) << "the shipped third video";
  auto& wallet = game().Get<ResourceManager>();
  wallet.SetDollars(100 + 300 + 700 + 150);
  wallet.SetCrystals(Content(5).cost + Content(8).cost);
  BuyAGiftAndPlayItsNode("Upgrades.Mila.Tulips", true);
  ASSERT_TRUE(WaitShown(Chain, 1));
  const double firstOpened = game().Loop().Time();
  const auto steps = static_cast<int>(game().Get<LoadedDataProvider>().GetShopData().step_offer->steps.size());
  for (int step = 0; step < steps; ++step) ClaimTheStep(step);
  ASSERT_FALSE(Shown(Chain));

  BuyAGiftAndPlayItsNode("Upgrades.Mila.HairClip", false);
  BuyAGiftAndPlayItsNode("Upgrades.Mila.Perfume", false);
  BuyAGiftAndPlayItsNode("Upgrades.Mila.Sketchbook", true, "Education");
  ASSERT_TRUE(WaitShown(Chain, 1)) << "the third video's chain";
  EXPECT_FALSE(Shown(std::string(Chain) + "//OfferRewardLabel_0/lockImage")) << "from its first step";
  Tap(Canvas(), std::string(Chain) + "//backButton");
  ASSERT_TRUE(WaitShown(ChainButton, 1));

  Pass(firstOpened + Hour + 5 - game().Loop().Time());
  EXPECT_TRUE(Shown(ChainButton)) << "still open after the first chain's hour";
  TapWhenShown(ChainButton);
  ASSERT_TRUE(WaitShown(Chain, 1));
  const int energy = wallet.Energy();
  ClaimTheStep(0);
  EXPECT_GT(wallet.Energy(), energy);
  Tap(Canvas(), std::string(Chain) + "//backButton");

  Pass(Hour);
  EXPECT_FALSE(Shown(ChainButton)) << "its own hour is over";
  EXPECT_TRUE(harness.Quit());
  EXPECT_EQ(Saved("_ChainOffer_Mila_8_"), 2);
}

}  // namespace
