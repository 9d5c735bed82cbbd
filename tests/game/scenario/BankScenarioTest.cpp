// The bank in a whole game against a real server, tapped as a finger would: it opens on the
// shipped catalogue over each screen that sends the player to it, above everything there, and its
// back button closes only the bank, so the screen beneath is in reach again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "engine/ui/Text.h"
#include "game/characters/NpcController.h"
#include "game/core/ResourceManager.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserStorage.h"
#include "game/screens/ScreenMessages.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/FirstRun.h"
#include "tests/game/support/GameHarness.h"

namespace {

class BankScenarioTest : public ::testing::Test {
 public:  // the shortage cases below drive the game through these
  Game& game() { return harness.CurrentGame(); }
  engine::Node& Canvas() { return game().Canvas(); }
  bool Shown(const std::string& path) {
    const engine::Node* node = Canvas().Find(path);
    return node && node->ActiveInHierarchy();
  }
  bool WaitShown(const std::string& path) { return game().AdvanceUntil([&] { return Shown(path); }, 10); }
  void TapWhenShown(const std::string& path) {
    ASSERT_TRUE(WaitShown(path)) << path;
    Tap(Canvas(), path);
  }

  // A player with the privacy policy accepted and the whole tutorial behind her, in the hub, with
  // an empty wallet.
  void BootPastTheTutorial() {
    UserStorage save = FirstRun::SaveAfterTheTutorial();
    for (const ResourceType type : {ResourceType::Money, ResourceType::Crystals, ResourceType::Energy}) {
      save.resourcesValues[type] = 0;
    }
    FirstRun(harness).BootReturningPlayer(save);
  }

  GameHarness harness;
};

// Opens `screen` from the hub's character view and waits for `button` on it; answers the button.
std::string OpenFromTheCharacterView(BankScenarioTest& test, const std::string& screen, const std::string& button) {
  test.TapWhenShown("Main/characterButton");
  test.TapWhenShown("Main/" + screen);
  EXPECT_TRUE(test.WaitShown(button)) << button;
  return button;
}

TEST_F(BankScenarioTest, TheHubsCountersOpenTheBankOfTheirCurrencyWhoseClaimsFillTheWallet) {
  BootPastTheTutorial();
  TapWhenShown("Main/profileUIElements/dollarsButton");
  ASSERT_TRUE(Shown("Bank"));
  EXPECT_TRUE(Shown("Bank//money_pack_small/claimButton"));
  EXPECT_FALSE(Shown("Bank//crystals_pack_small"));
  Tap(Canvas(), "Bank//money_pack_small/claimButton");
  EXPECT_EQ(game().Get<ResourceManager>().Dollars(), 5000);
  EXPECT_EQ(Canvas().Find<engine::Text>("Bank//dollarsText")->text, "5000");
  EXPECT_EQ(Canvas().Find<engine::Text>("Main//dollarsButton/counter/text")->text, "5000");

  Tap(Canvas(), "Bank//backButton");
  EXPECT_FALSE(Shown("Bank"));
  Tap(Canvas(), "Main/profileUIElements/crystalsButton/crystalsPlusButton");
  EXPECT_TRUE(Shown("Bank//crystals_pack_small/claimButton"));
  EXPECT_FALSE(Shown("Bank//money_pack_small"));
  EXPECT_TRUE(harness.Quit());
}

struct Shortage {
  std::string name;
  ScreenId beneath;                                   // the screen that sends the player to the bank
  std::function<std::string(BankScenarioTest&)> go;  // opens it; answers the button that is short
};
void PrintTo(const Shortage& s, std::ostream* out) { *out << s.name; }

class BankOverScreenTest : public BankScenarioTest, public ::testing::WithParamInterface<Shortage> {};

TEST_P(BankOverScreenTest, OpensAboveTheScreenThatIsShortAndItsBackButtonUncoversIt) {
  BootPastTheTutorial();
  const std::string shortButton = GetParam().go(*this);
  ASSERT_FALSE(HasFatalFailure());
  const std::string beneath(ToString(GetParam().beneath));

  for (int visit = 0; visit < 2; ++visit) {  // the way back leaves the button in reach for another try
    SCOPED_TRACE(visit);
    Tap(Canvas(), shortButton);
    ASSERT_TRUE(Shown("Bank"));
    EXPECT_TRUE(Shown(beneath)) << "the bank opens over it";
    Tap(Canvas(), "Bank//backButton");  // reachable: nothing covers the bank
    EXPECT_FALSE(Shown("Bank"));
    EXPECT_TRUE(Shown(beneath));
  }
  EXPECT_TRUE(harness.Quit());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BankOverScreenTest,
    ::testing::Values(
        Shortage{"Upgrades", ScreenId::Upgrades,
                 [](BankScenarioTest& t) {
                   const auto& npc = t.game().Get<NpcController>().GetNpcSettings().front();
                   return OpenFromTheCharacterView(
                       t, "upgradeButton", "Upgrades//" + npc.BeautyUpgrades.upgrades.front().caption + "_Buy_Button");
                 }},
        Shortage{"Wardrobe", ScreenId::Wardrobe,
                 [](BankScenarioTest& t) {
                   const auto& clothes = t.game().Get<NpcController>().GetNpcSettings().front().clothes;
                   const auto priced = std::ranges::find_if(clothes, [](const auto& c) { return c.price > 0; });
                   return OpenFromTheCharacterView(t, "wardrobeButton", "Wardrobe//" + priced->id + "/buyButton");
                 }},
        Shortage{"Gallery", ScreenId::Gallery,
                 [](BankScenarioTest& t) {
                   // Unlocks her items up to the first one that has a price, then opens it full size.
                   auto& npcController = t.game().Get<NpcController>();
                   const std::string npcId = npcController.GetCurrentCharacterId();
                   int index = 0;
                   while (npcController.UnlockNextContent(npcId)->cost <= 0) ++index;
                   const std::string thumbnail = OpenFromTheCharacterView(
                       t, "galleryButton", "Gallery//" + npcId + "_gallery_content_" + std::to_string(index));
                   Tap(t.Canvas(), thumbnail);
                   EXPECT_TRUE(t.WaitShown("Gallery//buyContentButton"));
                   return std::string("Gallery//buyContentButton");
                 }},
        Shortage{"NotEnoughEnergy", ScreenId::NotEnoughEnergy,
                 [](BankScenarioTest& t) {
                   t.game().Bus().Publish(ChangeScreenMessage{ScreenId::NotEnoughEnergy, true});
                   return std::string("NotEnoughEnergy//EnergyItemView_0/button");
                 }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
