// The main screen as the player uses it: a fresh show, the navigation handlers with their flags,
// highlight and published messages, the messages other screens hand control back with, the
// tutorial's reactions, the counters, the progress bars and the badges, on a small cast.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/core/CoreMessages.h"
#include "game/characters/ClothStatus.h"
#include "game/hub/MainScreenAndroid.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/AchievementRecords.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// What the hub hands to the rest of the game, one line each.
class HubMessages {
 public:
  // The handlers capture this, so the object has to stay where it was built for as long as the
  // subscriptions live.
  explicit HubMessages(engine::Bus& bus) {
    _subscriptions += bus.Subscribe<ChangeScreenMessage>([this](const ChangeScreenMessage& m) {
      _lines.push_back("Screen " + std::string(ToString(m.screenId)) + (m.enabled ? " on" : " off"));
    });
    _subscriptions += bus.Subscribe<RoomStatusChangeRequest>(
        [this](const RoomStatusChangeRequest& m) { _lines.push_back("Room " + std::string(ToString(m.roomType))); });
    // The number at the end is the source id the message carries, so "Bank Money 1" also checks
    // where the request came from.
    _subscriptions += bus.Subscribe<ShowBankOffersMessage>([this](const ShowBankOffersMessage& m) {
      _lines.push_back("Bank " + std::string(ToString(m.resourceType)) + " " + std::to_string(m.bank_source_id));
    });
  }
  // Hands over the lines and leaves the list empty, so each call returns just what was published
  // since the one before. Tests call it once after their preparation to drop those messages.
  std::vector<std::string> Take() { return std::exchange(_lines, {}); }

 private:
  std::vector<std::string> _lines;
  // Declared after _lines so that it is destroyed first and no handler can write to a list that is
  // gone.
  engine::DisposableBag _subscriptions;
};

// The order matters: ShownOf keeps it and the matchers compare element by element, so expected
// subsets must be written in this same order.
const std::vector<std::string> kMainControls = {"profileUIElements", "wardrobeButton", "upgradeButton",
                                                "achievementButton", "dailyButton",    "settingsButton",
                                                "chatButton",        "offersContent"};
const std::vector<std::string> kNavigation = {"characterButton", "choiceGirlButton", "galleryButton", "rouletteButton"};

// Anna's beauty gifts (one, then one more) and her clothes (one), and 100 money earned.
AchievementSettings BadgeAchievements() {
  // The name given to each record is the key under which the tests later find its logic in
  // allAchievementLogics.
  auto gifts = Record<UpgradeMadeAchievementData>("Gifts", {Level(1), Level(1)});
  gifts->characterId = "Anna";
  gifts->upgrade = "Anna_Beauty";
  auto clothes = Record<ClothesUpgradeMadeAchievementData>("Clothes", {Level(1)});
  clothes->characterId = "Anna";
  auto money = Record<ResourcesEarnedAchievementData>("Money", {Level(100)});
  money->resourceType = ResourceType::Money;
  return Settings(std::move(gifts), std::move(clothes), std::move(money));
}

class MainScreenTest : public CharacterFixture {
 protected:
  MainScreenTest() {
    // As loading makes a screen.
    screen.Construct(userData, controller, achievements);
    // Awake follows Construct because the dependencies must be in place first; Hide before Start
    // leaves the screen hidden until Open asks for it.
    screen.Awake();
    screen.Hide();
    screen.Start();
    // Done last, so the screen already exists when the save arrives.
    LoadSaves();
  }

  void Open() { bus.Publish(ChangeScreenMessage{ScreenId::Main, true}); }
  // The leading :: picks the free helper; without it the name would resolve to this member. The
  // single slash means the name has to be given from the screen's own node downwards.
  void Tap(const std::string& name) { ::Tap(canvas, "Main/" + name); }
  // Every ancestor has to be active too. A path that is not found counts as not shown, so a
  // renamed control turns up as missing from the ShownOf lists.
  bool Shown(const std::string& path) {
    const engine::Node* node = canvas.Find("Main//" + path);
    return node && node->ActiveInHierarchy();
  }
  // Returns the shown names in the order they were passed in, which makes the result comparable
  // with the constant lists above.
  std::vector<std::string> ShownOf(const std::vector<std::string>& names) {
    std::vector<std::string> shown;
    for (const std::string& name : names) {
      if (Shown(name)) shown.push_back(name);
    }
    return shown;
  }
  // The flags in the order choice, gallery, character, wheel, wardrobe, upgrades.
  std::vector<bool> Flags() const {
    // The flag lists in ClickCase and in the tests are positional and rely on this order.
    return {screen.isChoiceGirlFlag, screen.isGalleryFlag,  screen.isCharacterFlag,
            screen.isRouletteFlag,   screen.isWardrobeFlag, screen.isUpgradesFlag};
  }
  // The button the highlight sits behind; empty when it is hidden.
  std::string Highlighted() const {
    // The two checks inside run on each call while the highlight is visible, so any test asking
    // for the highlighted button also verifies its place in the drawing order and its offset. A
    // failure there is reported without ending the test.
    const auto& highlight = screen.selectButtonBackground;
    if (!highlight.active) return "";
    EXPECT_EQ(highlight.SiblingIndex(), 0u);  // behind the button's own graphics
    EXPECT_EQ(highlight.anchoredPosition, (engine::Vec2{5, 3}));
    return highlight.Parent()->name;
  }
  // Set takes the new balance and not a difference: after Wallet(Money, 90) the wallet holds 90,
  // whatever it held before.
  void Wallet(ResourceType type, int amount) { userData.Resources.Set(type, true, amount); }
  std::string Text(const std::string& path) { return canvas.Find<engine::Text>("Main//" + path)->text; }

  // Members are built from top to bottom and several take references to earlier ones: the loop to
  // the clock, the provider to its settings, the screen to the canvas and the loop. Reordering
  // them would hand out references to objects not yet built.
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  AchievementSettings achievementSettings = BadgeAchievements();
  AchievementsProvider achievements{bus, userData, achievementSettings};
  MainScreenAndroid screen{canvas, bus, loop};
  HubMessages hub{bus};
};

TEST_F(MainScreenTest, AFreshShowHasTheCountersAndTheNavigationWithNothingSelected) {
  // Leaves the character view selected first. Without this line the checks below would see only
  // the initial state and could not tell whether a show resets the flags and the highlight.
  bus.Publish(EnableMainUIMessage{});  // a visit before, in the character view
  Open();
  EXPECT_THAT(ShownOf(kMainControls), ElementsAre("profileUIElements"));
  EXPECT_THAT(ShownOf(kNavigation), ElementsAreArray(kNavigation));
  EXPECT_EQ(Highlighted(), "");
  EXPECT_THAT(Flags(), ElementsAre(false, false, false, false, false, false));
}

struct ClickCase {
  std::string name;
  bool fromCharacterView;  // the character button was clicked first
  std::string button;
  // Names the button the highlight is behind, which need not be the one clicked: upgrades and
  // wardrobe leave it on characterButton.
  std::string highlighted;  // afterwards
  std::vector<std::string> shownControls;
  std::vector<bool> flags;
  std::vector<std::string> published;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

// MainScreenTest stays a plain fixture for the TEST_F tests; the parameter is mixed in here only.
class MainScreenClickTest : public MainScreenTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MainScreenClickTest, SetsItsFlagsHighlightAndControlsAndPublishesOnce) {
  const ClickCase& c = GetParam();
  Open();
  // The upgrade and wardrobe buttons are visible only in the character view, so those cases have
  // to pass through it. The roulette case does so to show that leaving the view clears its flag
  // and hides its controls.
  if (c.fromCharacterView) Tap("characterButton");
  // Drops what Open and the preparing click published, leaving only the messages of the click
  // under test.
  hub.Take();

  Tap(c.button);
  EXPECT_EQ(Highlighted(), c.highlighted);
  EXPECT_THAT(ShownOf(kMainControls), ElementsAreArray(c.shownControls));
  EXPECT_THAT(ShownOf(kNavigation), ElementsAreArray(kNavigation));
  EXPECT_THAT(Flags(), ElementsAreArray(c.flags));
  EXPECT_THAT(hub.Take(), ElementsAreArray(c.published));

  // A second click on the active target publishes nothing more.
  if (Shown(c.button)) Tap(c.button);
  // The list was emptied by the Take before, so anything found here could come only from the
  // second click.
  EXPECT_THAT(hub.Take(), IsEmpty());
}

// The two kinds of target differ in what they keep. Choice, gallery and wheel replace the whole
// selection and hide the main controls, while upgrades and wardrobe keep the character flag, add
// their own and send no room request. The character button opens no screen and publishes the room
// alone.
INSTANTIATE_TEST_SUITE_P(Handlers, MainScreenClickTest,
                         ::testing::Values(ClickCase{"ChoiceGirl",
                                                     false,
                                                     "choiceGirlButton",
                                                     "choiceGirlButton",
                                                     {},
                                                     {true, false, false, false, false, false},
                                                     {"Screen ChoiceGirl on", "Room ChoiceGirl"}},
                                           ClickCase{"Gallery",
                                                     false,
                                                     "galleryButton",
                                                     "galleryButton",
                                                     {},
                                                     {false, true, false, false, false, false},
                                                     {"Screen Gallery on", "Room Main"}},
                                           ClickCase{"Roulette",
                                                     true,
                                                     "rouletteButton",
                                                     "rouletteButton",
                                                     {},
                                                     {false, false, false, true, false, false},
                                                     {"Screen LuckyWheel on", "Room LuckyWheel"}},
                                           ClickCase{"Character",
                                                     false,
                                                     "characterButton",
                                                     "characterButton",
                                                     kMainControls,
                                                     {false, false, true, false, false, false},
                                                     {"Room Main"}},
                                           ClickCase{"Upgrade",
                                                     true,
                                                     "upgradeButton",
                                                     "characterButton",
                                                     {"profileUIElements", "wardrobeButton", "upgradeButton"},
                                                     {false, false, true, false, false, true},
                                                     {"Screen Upgrades on"}},
                                           ClickCase{"Wardrobe",
                                                     true,
                                                     "wardrobeButton",
                                                     "characterButton",
                                                     {"profileUIElements", "wardrobeButton", "upgradeButton"},
                                                     {false, false, true, false, true, false},
                                                     {"Screen Wardrobe on"}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MainScreenTest, TheCharacterClickClearsTheGalleryFlagSoTheGalleryOpensAgain) {
  Open();
  hub.Take();
  Tap("galleryButton");
  // The gallery flag is already set, so this click adds nothing and the list below holds a single
  // pair.
  Tap("galleryButton");
  EXPECT_THAT(hub.Take(), ElementsAre("Screen Gallery on", "Room Main"));
  Tap("characterButton");
  Tap("galleryButton");
  // The leading "Room Main" belongs to the character click. The gallery pair after it appears only
  // because that click cleared the gallery flag; were it still set, the last click would be
  // ignored.
  EXPECT_THAT(hub.Take(), ElementsAre("Room Main", "Screen Gallery on", "Room Main"));
}

TEST_F(MainScreenTest, UpgradeClickFromTheCharacterViewOnlyOpensTheUpgrades) {
  Open();
  Tap("characterButton");
  hub.Take();
  // Sent as a message instead of a tap, it must end in the same flags and controls as the Upgrade
  // click case.
  bus.Publish(UpgradeClickMessage{});
  EXPECT_THAT(hub.Take(), ElementsAre("Screen Upgrades on"));
  EXPECT_THAT(ShownOf(kMainControls), ElementsAre("profileUIElements", "wardrobeButton", "upgradeButton"));
  EXPECT_THAT(Flags(), ElementsAre(false, false, true, false, false, true));

  // Back from a screen: the controls come back; EnableMainUI is the character view again.
  bus.Publish(BackToMainScreenMessage{});
  // All eight controls return, including the five that opening the upgrades had hidden.
  EXPECT_THAT(ShownOf(kMainControls), ElementsAreArray(kMainControls));
  Open();
  bus.Publish(EnableMainUIMessage{});
  // "Screen Main on" is the test's own Open, which the recorder hears as well. Nothing precedes
  // it, so BackToMainScreenMessage led to no screen, room or bank message.
  EXPECT_THAT(hub.Take(), ElementsAre("Screen Main on", "Room Main"));
  EXPECT_EQ(Highlighted(), "characterButton");
  EXPECT_THAT(ShownOf(kMainControls), ElementsAreArray(kMainControls));
}

TEST_F(MainScreenTest, TheTutorialHidesTheCountersAndBringsTheGiftsButton) {
  Open();
  bus.Publish(TutorialStartMessage{TutorialType::Greeting});
  // Even the counters go, although a fresh show by itself leaves them visible.
  EXPECT_THAT(ShownOf(kMainControls), IsEmpty());

  // Shown afresh to bring the counters back after the greeting hid them.
  Open();
  bus.Publish(TutorialStartMessage{TutorialType::MainUpgradeButton});
  // The same three controls as after an upgrade click, here without the character button having
  // been tapped.
  EXPECT_THAT(ShownOf(kMainControls), ElementsAre("profileUIElements", "wardrobeButton", "upgradeButton"));

  bus.Publish(TutorialEndMessage{TutorialType::MainGalleryButton});  // not one the hub reacts to
  EXPECT_TRUE(Shown("profileUIElements"));
  bus.Publish(TutorialEndMessage{TutorialType::MainRouletteButton});
  // Only the end of this step hides the counters. The pair of checks separates it from the gallery
  // step, which has to leave them alone.
  EXPECT_FALSE(Shown("profileUIElements"));
}

TEST_F(MainScreenTest, TheCountersShowTheWalletAndFollowItsChanges) {
  SetMoney(250);
  SetCrystals(12);
  Open();
  EXPECT_EQ(Text("dollarsButton/counter/text"), "250");
  EXPECT_EQ(Text("crystalsButton/counter/text"), "12");
  EXPECT_EQ(Text("energyCounter/counter/text"), "0");

  Wallet(ResourceType::Money, 90);
  Wallet(ResourceType::Crystals, 7);
  Wallet(ResourceType::Energy, 55);
  // These two are set last, so a handler that wrote an unknown type into one of the three counters
  // would spoil the values checked below.
  Wallet(ResourceType::Jackpot, 3);      // no counter of its own
  Wallet(ResourceType::EventValue, 40);  // nor this
  EXPECT_EQ(Text("dollarsButton/counter/text"), "90");
  EXPECT_EQ(Text("crystalsButton/counter/text"), "7");
  EXPECT_EQ(Text("energyCounter/counter/text"), "55");
  // The screen's own field and the text found through the canvas must agree on the new value.
  EXPECT_EQ(screen.dollarsText.text, "90");
}

TEST_F(MainScreenTest, EveryViewOfACounterOpensTheBankForItsCurrency) {
  Open();
  hub.Take();
  Tap("profileUIElements/dollarsButton");
  // The plus button is a child of the counter's button. Four taps give exactly four pairs, so a
  // tap on the plus must not count a second time for its parent.
  Tap("profileUIElements/dollarsButton/dollarsPlusButton");
  Tap("profileUIElements/crystalsButton");
  Tap("profileUIElements/crystalsButton/crystalsPlusButton");
  EXPECT_THAT(hub.Take(), ElementsAre("Bank Money 1", "Screen Bank on", "Bank Money 1", "Screen Bank on",
                                      "Bank Crystals 1", "Screen Bank on", "Bank Crystals 1", "Screen Bank on"));
}

TEST_F(MainScreenTest, TheProgressBarsCountTheGiftsBoughtAndTheClothesOwned) {
  Open();
  EXPECT_EQ(screen.upgradeSliderText.text, "0/6");
  EXPECT_EQ(screen.wardrobeSliderText.text, "1/3");  // the default outfit is worn from the start
  // The slider runs on whole counts, with the number of clothes as its maximum, and not on a
  // fraction from 0 to 1.
  EXPECT_EQ(screen.wardrobeSlider.MaxValue(), 3);
  EXPECT_EQ(screen.wardrobeSlider.Value(), 1);

  SetMoney(1000);
  // Asserted, because the counts below mean nothing if a purchase is refused.
  ASSERT_TRUE(controller.BuyGroupUpgrade("Anna", UpgradeType::Beauty, AnnaItem(UpgradeType::Beauty, 1)));
  ASSERT_TRUE(controller.BuyGroupUpgrade("Anna", UpgradeType::Flat, AnnaItem(UpgradeType::Flat, 0)));
  controller.BuyCloth("Anna_cloth_2");
  controller.Equip("Anna", "Anna_cloth_2");
  // Shown again before the bars are read, so they are checked as a new show draws them.
  Open();
  EXPECT_EQ(screen.upgradeSliderText.text, "2/6");
  EXPECT_EQ(screen.upgradeSlider.MaxValue(), 6);
  EXPECT_EQ(screen.upgradeSlider.Value(), 2);
  // The default outfit stays owned after the change of clothes, so 1 + 1 gives 2 of 3; what is
  // worn does not matter to the count.
  EXPECT_EQ(screen.wardrobeSliderText.text, "2/3");
  EXPECT_EQ(screen.wardrobeSlider.Value(), 2);
}

TEST_F(MainScreenTest, TheGiftsBadgeShowsWhileTheMoneyCoversAGiftNotBoughtYet) {
  // The cheapest gifts: Edu.Book $40, then Flat.Sofa $50.
  SetMoney(39);
  Open();
  EXPECT_FALSE(screen.upgradesIndicator.indicator.active);
  // Exactly the price of the book, so the comparison has to include equality.
  Wallet(ResourceType::Money, 40);
  EXPECT_TRUE(screen.upgradesIndicator.indicator.active);
  ASSERT_TRUE(controller.BuyGroupUpgrade("Anna", UpgradeType::Education, AnnaItem(UpgradeType::Education, 0)));
  EXPECT_FALSE(screen.upgradesIndicator.indicator.active);  // the book is bought, and $0 buys nothing

  Wallet(ResourceType::Money, 49);
  // 49 would still pay for the book at 40, but that is already bought; the cheapest gift left is
  // the sofa at 50. A badge that forgot to leave out bought gifts would light up here.
  EXPECT_FALSE(screen.upgradesIndicator.indicator.active);
  Wallet(ResourceType::Money, 50);
  EXPECT_TRUE(screen.upgradesIndicator.indicator.active);
  EXPECT_EQ(screen.upgradesIndicator.npcId, "Anna");
}

TEST_F(MainScreenTest, TheGalleryBadgeWaitsForUnlockedItemsNotLookedAtYet) {
  Open();
  EXPECT_FALSE(screen.galleryIndicator.indicator.active);  // closed items, their rewards never taken

  controller.UnlockNextContent("Anna");                    // Anna_1, free: Open
  EXPECT_FALSE(screen.galleryIndicator.indicator.active);  // nothing re-evaluated it yet
  Open();
  // The unlock alone does not refresh the badge; showing the hub evaluates it again.
  EXPECT_TRUE(screen.galleryIndicator.indicator.active);

  controller.RecieveGalleryContentReward(*controller.GetNpcContent("Anna", 0));
  // Taking the reward marks the item as seen and refreshes the badge without another show of the
  // hub.
  EXPECT_FALSE(screen.galleryIndicator.indicator.active);  // ShowGalleryContent

  controller.UnlockNextContent("Anna");  // Anna_2 costs crystals: NeedToBuy still counts
  // Serves as the trigger: the unlock before it causes no refresh, so the badge would otherwise
  // keep its old state.
  Wallet(ResourceType::Crystals, 1);     // a counted wallet change re-evaluates
  EXPECT_TRUE(screen.galleryIndicator.indicator.active);
}

TEST_F(MainScreenTest, TheAchievementBadgeShowsWhileALevelWaitsForCollection) {
  Open();
  // Held by reference, so each later check reads the live state of the same image.
  const engine::Image& badge = screen.achievementIndicator.indicator;
  EXPECT_FALSE(badge.active);
  EXPECT_EQ(badge.Parent(), &screen.achievementButton);

  // A gift reaches a level with no wallet change of its own to look again on.
  bus.Publish(UpgradeAchievementRequest{.characterId = "Anna", .upgradeId = "Anna_Beauty"});
  // One gift meets the first level of the Gifts record, and the badge follows without the hub
  // being shown again.
  EXPECT_TRUE(badge.active);
  AchievementLogicBase& gifts = *achievements.allAchievementLogics.at("Gifts");
  // Collects the one level reached. The second needs another gift, so nothing is left waiting and
  // the badge goes out.
  gifts.ReceiveNextLevel();
  EXPECT_FALSE(badge.active) << "collected";

  // A different record lights the same badge, so it has to look at all the logics and not just the
  // one it lit up for before.
  bus.Publish(ClothesUpgradeAchievementRequest{.characterId = "Anna"});
  EXPECT_TRUE(badge.active);
  achievements.allAchievementLogics.at("Clothes")->ReceiveNextLevel();
  EXPECT_FALSE(badge.active);

  // Reaches the Money record's level of 100 exactly.
  Wallet(ResourceType::Money, 100);
  EXPECT_TRUE(badge.active) << "a counted wallet change";
  achievements.allAchievementLogics.at("Money")->ReceiveNextLevel();
  EXPECT_FALSE(badge.active);

  // A level the badge heard nothing of (a replaced save) shows with the hub.
  UserStaticStorage::Current()->intValues["achievement_Gifts.level_"] = 2;
  // Writing into the save's map publishes nothing, so the badge still shows the old result until
  // Open evaluates it again.
  EXPECT_FALSE(badge.active);
  Open();
  EXPECT_TRUE(badge.active);
}

}  // namespace
