// The core loop in a whole game against a real server, tapped as a finger would: a gift bought
// with money opens the next dialogue node 2.7 s later, one answer is taken and the others locked,
// the continue buttons come 2.5 s after it, the photo bought with crystals loses its blur in the
// dialogue and in the chat; a gift the wallet cannot pay opens the bank, exact money pays it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/characters/NpcController.h"
#include "game/core/ResourceManager.h"
#include "game/dialogue/DialogueDataProvider.h"
#include "game/screens/ScreenMessages.h"
#include "game/core/StartupMessages.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/GameHarness.h"

namespace {

constexpr const char* TutorialMask = "Tutorial/mask/maskButton";
constexpr const char* Blur = "Dialogue//girlPhotoAnswerView/photoButton/blurEffect";

class CoreLoopTest : public ::testing::Test {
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
  void TapWhenShown(const std::string& path) {
    ASSERT_TRUE(WaitShown(path)) << path;
    Tap(Canvas(), path);
  }
  const UpgradeItem& BeautyGift(int index) {
    return game().Get<NpcController>().GetNpcSettings().front().BeautyUpgrades.upgrades.at(index);
  }

  // A new player, through the privacy popup and the tutorial up to the first gift's purchase.
  void BuyTheFirstGiftWithTheTutorial() {
    harness.Boot();
    ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
    Tap(Canvas(), "LoadCanvas/PrivacyPoliticsPopup/content/acceptButton");
    TapWhenShown("Tutorial/backgroundButton");  // the greeting
    TapWhenShown(TutorialMask);                  // choose her
    TapWhenShown(TutorialMask);                  // to the gifts
    ASSERT_TRUE(WaitShown("Upgrades"));
    TapWhenShown(TutorialMask);  // the first gift
  }

  // From the dialogue's return: the hub's remaining tutorial steps point at screens still to
  // come (gallery, wheel), so each ends on its tap and the character button leads back.
  void BackToTheHub() {
    for (int step = 0; step < 2; ++step) {
      TapWhenShown(TutorialMask);
      Tap(Canvas(), "Main/characterButton");
    }
    ASSERT_TRUE(WaitShown("Main/upgradeButton"));
  }

  GameHarness harness;
};

TEST_F(CoreLoopTest, AGiftOpensTheNextNodeWhoseAnswerAndPhotoAreKept) {
  BuyTheFirstGiftWithTheTutorial();
  auto& wallet = game().Get<ResourceManager>();
  EXPECT_EQ(wallet.Dollars(), 500 - BeautyGift(0).price);

  harness.Advance(2.6);
  EXPECT_FALSE(Shown("Dialogue"));
  harness.Advance(0.15);
  EXPECT_TRUE(Shown("Dialogue")) << "the dialogue comes 2.7 s after the purchase";
  EXPECT_EQ(game().Get<DialogueDataProvider>().GetCurrentNode(), 0) << "the first node";

  ASSERT_TRUE(WaitShown("Dialogue//playerAnswersViews_2/text"));  // typed out, the answers come
  Tap(Canvas(), TutorialMask);  // the answers explained
  Tap(Canvas(), "Dialogue//playerAnswersViews_1");
  Tap(Canvas(), "Dialogue//playerAnswersViews_0");  // a second thought, too late
  EXPECT_EQ(game().Get<DialogueDataProvider>().GetPlayerSavedAnswerId("Mila", 0), 1);
  harness.Advance(2.4);
  EXPECT_FALSE(Shown("Dialogue//bigContinueButton"));
  harness.Advance(0.15);
  EXPECT_TRUE(Shown("Dialogue//bigContinueButton")) << "continue comes 2.5 s after the answer";

  ASSERT_TRUE(WaitShown("Dialogue//girlPhotoAnswerView/photoButton"));
  EXPECT_TRUE(Shown(Blur));
  Tap(Canvas(), "Dialogue//girlPhotoAnswerView/photoButton");
  const int crystals = wallet.Crystals();
  TapWhenShown("Dialogue//buyContentButton");
  EXPECT_LT(wallet.Crystals(), crystals);
  EXPECT_FALSE(Shown(Blur));
  Tap(Canvas(), "Dialogue//backButtonInBigPhoto");
  Tap(Canvas(), "Dialogue//bigContinueButton");
  BackToTheHub();
  TapWhenShown("Main/chatButton");
  ASSERT_TRUE(WaitShown("Chat"));
  EXPECT_TRUE(Shown("Chat//DialogueContentView_0//photoButton"));
  EXPECT_FALSE(Shown("Chat//DialogueContentView_0//photoButton/blurEffect")) << "bought once, open everywhere";
  EXPECT_TRUE(harness.Quit());
}

TEST_F(CoreLoopTest, AGiftTheWalletCannotPayOpensTheBankAndExactMoneyPaysIt) {
  BuyTheFirstGiftWithTheTutorial();
  std::vector<ChangeScreenMessage> opened;
  engine::Subscription watching = game().Bus().Subscribe<ChangeScreenMessage>(
      [&](const ChangeScreenMessage& m) { opened.push_back(m); });
  ASSERT_TRUE(WaitShown("Dialogue//playerAnswersViews_2/text"));
  Tap(Canvas(), TutorialMask);
  Tap(Canvas(), "Dialogue//playerAnswersViews_0");
  TapWhenShown("Dialogue//bigContinueButton");
  BackToTheHub();
  Tap(Canvas(), "Main/upgradeButton");
  auto& wallet = game().Get<ResourceManager>();
  const UpgradeItem& second = BeautyGift(1);
  wallet.SetDollars(second.price - 1);
  const std::string buy = "Upgrades//" + second.caption + "_Buy_Button";

  opened.clear();
  TapWhenShown(buy);
  EXPECT_EQ(wallet.Dollars(), second.price - 1) << "nothing is paid";
  ASSERT_FALSE(opened.empty());
  EXPECT_EQ(opened.back().screenId, ScreenId::Bank);
  EXPECT_TRUE(opened.back().enabled);
  Tap(Canvas(), "Bank//backButton");  // back to the gift under the bank

  wallet.SetDollars(second.price);
  const int node = game().Get<DialogueDataProvider>().GetCurrentNode();
  Tap(Canvas(), buy);
  EXPECT_EQ(wallet.Dollars(), 0);
  EXPECT_EQ(game().Get<DialogueDataProvider>().GetCurrentNode(), node + 1);
  EXPECT_TRUE(harness.Quit());
}

}  // namespace
