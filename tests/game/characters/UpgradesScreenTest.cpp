// The upgrades screen as the player uses it, through taps on the canvas: the tabs and rows of the
// current character, a purchase with the hand-over to the dialogue 2.7 seconds later, the bank
// when money is short, the wallet read-outs and the tutorial step.
#include "game/characters/UpgradesScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/characters/CharacterScreenFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The captions serve three purposes in these tests: key in this table, name of the row on the
// canvas and part of the key in the save. Renaming one here means renaming it in the paths and
// status checks too.
const LocalizationFile kTable{"Upgrades.csv",
                              "key;English\n"
                              "Gift.Flowers;Flowers\n"
                              "Gift.Ring;Ring\n"
                              "Flat.Sofa;Sofa\n"
                              "Flat.Lamp;Lamp\n"
                              "Flat.Rug;Rug\n"
                              "Edu.Book;Book\n"
                              "UpgradesScreen.Buy;Buy\n"
                              "UpgradesScreen.Back;Back\n"};

class UpgradesScreenTest : public CharacterScreenFixture<UpgradesScreen> {
 protected:
  UpgradesScreenTest() {
    Load({kTable});
    // Without this mark, opening the screen would hold taps back for half a second and then start
    // the tutorial. The test of that step erases it again.
    UserStaticStorage::Current()->intValues["tutorial_UpgradeScreen_"] = 1;  // the step is behind the player
  }
};

TEST_F(UpgradesScreenTest, RowsShowTheCurrentCharactersItemsAndWhatIsBought) {
  // Written straight into the save, so the ring counts as bought with no purchase made. The key is
  // available_content_, the caption and a closing underscore, and 1 is the status a purchase
  // leaves.
  UserStaticStorage::Current()->intValues["available_content_Gift.Ring_"] = 1;
  Make();
  Open();

  EXPECT_EQ(Text("Gift.Flowers/label"), "Flowers");
  EXPECT_EQ(Text("Gift.Flowers/price"), "$100");
  EXPECT_EQ(Text("Gift.Flowers_Buy_Button/label"), "Buy");
  // Find needs the path from the canvas, with the screen's name in front, while the helpers around
  // it take paths within the screen.
  EXPECT_EQ(canvas.Find<engine::Image>("Upgrades//Gift.Flowers/icon")->sprite.path, "Art/Gift.Flowers.svg");
  EXPECT_TRUE(Shown("Gift.Flowers_Buy_Button"));
  EXPECT_FALSE(Shown("Gift.Flowers/complete"));
  // Bought: the marker and no way to buy it twice.
  EXPECT_TRUE(Shown("Gift.Ring/complete"));
  EXPECT_FALSE(Shown("Gift.Ring_Buy_Button"));
  // The price stays on the row after the purchase; only the button gives way to the marker.
  EXPECT_EQ(Text("Gift.Ring/price"), "$300");
}

// Beauty is the tab open at first. The walk goes through all three tabs and back, so the last tap
// also shows that a tab becomes tappable again once another one is selected.
TEST_F(UpgradesScreenTest, TheSelectedTabCannotBeTappedAndShowsOnlyItsRows) {
  Make();
  Open();
  EXPECT_TRUE(Shown("Gift.Flowers"));
  EXPECT_FALSE(Shown("Flat.Sofa"));
  EXPECT_FALSE(Pressable("tabsContainer/Beauty"));
  EXPECT_TRUE(Pressable("tabsContainer/Flat"));

  Tap("tabsContainer/Flat");
  EXPECT_FALSE(Shown("Gift.Flowers"));
  EXPECT_TRUE(Shown("Flat.Sofa"));
  EXPECT_TRUE(Shown("Flat.Rug"));
  EXPECT_FALSE(Shown("Edu.Book"));
  EXPECT_FALSE(Pressable("tabsContainer/Flat"));

  Tap("tabsContainer/Education");
  EXPECT_TRUE(Shown("Edu.Book"));
  EXPECT_FALSE(Shown("Flat.Sofa"));
  Tap("tabsContainer/Beauty");
  EXPECT_TRUE(Shown("Gift.Flowers"));
}

TEST_F(UpgradesScreenTest, TooLittleMoneyOpensTheBankOnTheMoneyTabAndBuysNothing) {
  // One short of the 100 that the flowers cost.
  SetMoney(99);
  Make();
  Open();
  Tap("Gift.Flowers_Buy_Button");
  // The bank is told which tab to show before its screen goes on, and the list is exact, so no
  // payment or purchase message may appear either.
  EXPECT_THAT(messages.Lines(), ElementsAre("ShowBankOffers Money 2", "Screen Bank on"));
  EXPECT_EQ(Amount(ResourceType::Money), 99);
  // No entry at all, which differs from an entry of 0.
  EXPECT_EQ(Status("Gift.Flowers"), std::nullopt);
  EXPECT_TRUE(Shown("Gift.Flowers_Buy_Button"));  // the screen stays as it was
  EXPECT_TRUE(Shown("backButton"));
  // Well past the 2.7 seconds of the hand-over, so a hand-over scheduled by the refused purchase
  // would show up in the list.
  loop.Advance(5);
  EXPECT_THAT(messages.Lines(), ElementsAre("ShowBankOffers Money 2", "Screen Bank on"));
}

TEST_F(UpgradesScreenTest, ExactMoneyBuysStepsAsideAndHandsOverToTheDialogueAfterTheGift) {
  // Exactly the price, so the check for enough money has to accept equality; 100 less 100 leaves
  // 0.
  SetMoney(100);
  Make();
  Open();
  Tap("Gift.Flowers_Buy_Button");

  EXPECT_EQ(Amount(ResourceType::Money), 0);
  EXPECT_EQ(Status("Gift.Flowers"), 1);
  EXPECT_EQ(Status("Anna_1"), 2);  // the next content item came with the purchase
  // The whole sequence is fixed, from the payment through the unlocked content and the analytics
  // to the achievement. A message added, dropped or moved breaks this test.
  EXPECT_THAT(messages.Lines(),
              ElementsAre("Wasted Money 100", "UpgradedBought", "UnlockContent Anna",
                          "Analytic SpenSoftResource 100 Anna-Gift.Flowers", "Screen Main off",
                          "UpgradeAchievement Anna Anna_Beauty"));
  // At once only the character is left in view.
  EXPECT_TRUE(screen.IsShown());
  // The screen itself stays shown until the hand-over, so its parts have to be hidden one by one.
  for (const char* part : {"tabsContainer", "contentContainer", "backButton", "profileElements"}) {
    EXPECT_FALSE(Shown(part)) << part;
  }
  EXPECT_EQ(Text("dollarsText"), "0");

  // Leaves only what the hand-over sends for the checks that follow.
  messages.Clear();
  // 2.6 seconds is just before the hand-over; the 0.1 added next makes 2.7 and sets it off.
  loop.Advance(2.6);
  EXPECT_THAT(messages.Lines(), IsEmpty());
  loop.Advance(0.1);
  EXPECT_THAT(messages.Lines(), ElementsAre("Glow off", "Screen Upgrades off", "Screen Dialogue on"));
  EXPECT_FALSE(screen.IsShown());

  // Next time the row shows the item bought.
  Open();
  EXPECT_TRUE(Shown("Gift.Flowers/complete"));
  EXPECT_FALSE(Shown("Gift.Flowers_Buy_Button"));
  EXPECT_TRUE(Shown("Gift.Ring_Buy_Button"));
}

// The button is on the Flat tab, so that tab is opened first. Contains is enough here, as the full
// order of a purchase's messages is checked above.
TEST_F(UpgradesScreenTest, AFlatPurchaseChangesTheRoom) {
  SetMoney(500);
  Make();
  Open();
  Tap("tabsContainer/Flat");
  Tap("Flat.Lamp_Buy_Button");
  EXPECT_THAT(messages.Lines(), ::testing::Contains("ChangeHouse Art/Room1.svg"));
  EXPECT_THAT(messages.Lines(), ::testing::Contains("UpgradeAchievement Anna Anna_Flat"));
  // The lamp costs 60, and 500 less 60 is 440.
  EXPECT_EQ(Amount(ResourceType::Money), 440);
}

TEST_F(UpgradesScreenTest, BackReturnsToTheMainScreen) {
  Make();
  Open();
  Tap("backButton");
  // The screen goes off before the main one comes on, and the main controls are enabled last.
  EXPECT_THAT(messages.Lines(), ElementsAre("Screen Upgrades off", "Screen Main on", "EnableMainUI"));
  EXPECT_FALSE(screen.IsShown());
}

TEST_F(UpgradesScreenTest, TheWalletReadOutsFollowTheWalletAndShowOnlyInHorizontalOrientation) {
  struct Case {
    OrientationType orientation;
    bool profileShown;
  };
  // Made once for both orientations, so the screen has to look at the setting on each show and not
  // only when it is made.
  Make();
  for (const Case c : {Case{OrientationType::Vertical, false}, Case{OrientationType::Horizontal, true}}) {
    SCOPED_TRACE(ToString(c.orientation));
    settings.orientationType = c.orientation;
    // The amounts are set anew each round, since the first one leaves 9 crystals and 31 energy
    // behind.
    SetMoney(120);
    SetCrystals(7);
    UserStaticStorage::Current()->resourcesValues[ResourceType::Energy] = 30;
    Open();
    EXPECT_EQ(Shown("profileElements"), c.profileShown);
    EXPECT_EQ(Text("dollarsText"), "120");
    EXPECT_EQ(Text("crystalsText"), "7");
    EXPECT_EQ(Text("energyText"), "30");

    // These changes go through the wallet while the screen is open, and the texts must follow with
    // no new show.
    userData.Resources.Set(ResourceType::Crystals, false, 9);
    userData.Resources.Set(ResourceType::Energy, false, 31);
    // Jackpot has none of the three read-outs, so its change must leave them alone.
    userData.Resources.Set(ResourceType::Jackpot, false, 5);
    EXPECT_EQ(Text("crystalsText"), "9");
    EXPECT_EQ(Text("energyText"), "31");
    EXPECT_EQ(Text("dollarsText"), "120");
  }
}

TEST_F(UpgradesScreenTest, TheTutorialStepStartsHalfASecondAfterOpeningWithTapsHeldMeanwhile) {
  // Takes back the mark set by the constructor, so the step is still ahead of the player.
  UserStaticStorage::Current()->intValues.erase("tutorial_UpgradeScreen_");
  SetMoney(500);
  Make();
  Open();
  EXPECT_TRUE(Shown("blockScreen"));
  EXPECT_FALSE(Pressable("Gift.Flowers_Buy_Button"));
  // 0.49 seconds is just short of the half second, and the next 0.01 completes it.
  loop.Advance(0.49);
  EXPECT_THAT(messages.Lines(), IsEmpty());
  loop.Advance(0.01);
  EXPECT_FALSE(Shown("blockScreen"));
  EXPECT_THAT(messages.Lines(), ElementsAre("TutorialStart UpgradeScreen"));
  EXPECT_TRUE(Pressable("Gift.Flowers_Buy_Button"));
}

// The step ends by buying the first beauty item for the player, whatever tab is open; without the
// money for it the bank opens instead.
TEST_F(UpgradesScreenTest, EndingTheTutorialStepBuysTheFirstBeautyItem) {
  struct Case {
    int money;
    std::vector<std::string> first;  // the first messages after the step ends
    std::optional<int> status;
  };
  // The pair lies on both sides of the price of 100: equal buys, one less opens the bank. The
  // constructor has marked the step as done, yet its end message still acts, so the purchase does
  // not depend on the step having been started here.
  const Case cases[] = {
      {100, {"Wasted Money 100", "UpgradedBought"}, 1},
      {99, {"ShowBankOffers Money 2", "Screen Bank on"}, std::nullopt},
  };
  Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    // Undoes the purchase of the round before; otherwise the flowers would still have status 1
    // when the round with 99 expects none.
    UserStaticStorage::Current()->intValues.erase("available_content_Gift.Flowers_");
    SetMoney(c.money);
    Open();
    Tap("tabsContainer/Flat");
    bus.Publish(TutorialEndMessage{.tutorialType = TutorialType::DialogueScreen});  // another step
    EXPECT_THAT(messages.Lines(), IsEmpty());
    bus.Publish(TutorialEndMessage{.tutorialType = TutorialType::UpgradeScreen});
    // Guards the next line, where begin plus the expected size would run past the end of a shorter
    // list.
    ASSERT_GE(messages.Lines().size(), c.first.size());
    EXPECT_EQ(std::vector(messages.Lines().begin(), messages.Lines().begin() + c.first.size()), c.first);
    EXPECT_EQ(Status("Gift.Flowers"), c.status);
    // Lets the 2.7 seconds after a purchase run out, so that its hand-over cannot fall into the
    // next round.
    loop.Advance(3);
  }
}

}  // namespace
