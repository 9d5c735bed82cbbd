// The wardrobe as the player uses it, through taps on the canvas, with her figure in the room
// behind it: the rows by status, buying with each resource and putting on, the bank when the
// resource is short, the change of clothes before the main screen comes back, the orientations,
// the back button and the wallet read-outs.
#include "game/characters/WardrobeMenu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/Json.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/characters/view/CharacterView.h"
#include "tests/game/characters/CharacterFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each cloth's name is found under Wardrobe. followed by its id, and the other keys are the
// screen's own labels.
const LocalizationFile kTable{"Wardrobe.csv",
                              "key;English\n"
                              "Wardrobe.Anna_cloth_0;Jeans\n"
                              "Wardrobe.Anna_cloth_1;Gown\n"
                              "Wardrobe.Anna_cloth_2;Raincoat\n"
                              "WardrobeMenu.Title;Wardrobe\n"
                              "WardrobeMenu.Wear;Wear\n"
                              "WardrobeMenu.Worn;Worn\n"
                              "WardrobeMenu.Back;Back\n"};

// Anna's figure with a skin per cloth.
engine::SkeletonData AnnaSkeleton() {
  // Each skin is named after its cloth with _skin added, the same name the Equip messages carry.
  // The default skin is that of Anna_cloth_0, so any other result of Skin() shows that a change
  // has reached the figure.
  return engine::ReadSkeletonData(engine::ParseJson(R"({
    "defaultSkin": "Anna_cloth_0_skin", "startingAnimation": "idle",
    "skins": {"Anna_cloth_0_skin": "Art/Test/Anna_0.svg", "Anna_cloth_1_skin": "Art/Test/Anna_1.svg",
              "Anna_cloth_2_skin": "Art/Test/Anna_2.svg"},
    "animations": {"idle": {"duration": 2, "loop": true, "y": {"keys": [[0, 0], [1, -10], [2, 0]]}}}})",
                                                    "Anna"),
                                  "Anna");
}

// The node belongs to the canvas. This is called while the view member is being initialized, so
// the canvas must be built by then.
engine::Node& AddRoom(engine::Canvas& canvas) {
  auto& room = canvas.AddChild("room");
  room.Stretch();
  return room;
}

class WardrobeMenuTest : public CharacterFixture {
 protected:
  WardrobeMenuTest() {
    Load({kTable});
    // A row shows the icon of its cloth's resource beside the price, and these are the icons the
    // row test expects. They have to be in place before the screen is made.
    settings.resourcesRewardData = {{ResourceType::Money, {"Art/Icons/Money.svg"}},
                                    {ResourceType::Crystals, {"Art/Icons/Crystals.svg"}},
                                    {ResourceType::Energy, {"Art/Icons/Energy.svg"}}};
  }

  // The save is in and she stands in the room, as when the main scene has loaded.
  void LoadWithHer() {
    // The order counts: saves first, then the controller, then the skeleton, and Start last, once
    // the view has all it needs.
    LoadSaves();
    view.Construct(controller);
    view._characterSkeletonAnimation.SetSkeletonData(AnnaSkeleton());
    view.Start();
  }
  // As loading makes a screen.
  void MakeScreen() {
    // The screen gets its data before it wakes and is hidden before Start, so it starts closed.
    // Start already puts the worn cloth on, so the figure has to be in the room before this is
    // called.
    screen.Construct(controller, userData, settings);
    screen.Awake();
    screen.Hide();
    screen.Start();
  }
  // Kept as two steps so that a test can buy or equip between them, as if in an earlier session.
  void Make() {
    LoadWithHer();
    MakeScreen();
  }
  void Open() {
    // Opened by message over the bus. The recorded lines are cleared afterwards, so the lists in
    // the tests begin with what follows the opening.
    bus.Publish(ChangeScreenMessage{ScreenId::Wardrobe, true});
    messages.Clear();
  }
  void Tap(const std::string& path) { ::Tap(canvas, "Wardrobe//" + path); }
  // A path that finds no node counts as not shown, and so does an active node under an inactive
  // parent.
  bool Shown(const std::string& path) {
    engine::Node* node = canvas.Find("Wardrobe//" + path);
    return node && node->ActiveInHierarchy();
  }
  // The result of Find is used without a check, so the path must name an existing text. A hidden
  // one can be read as well, which the tests do after the wardrobe has closed.
  std::string Text(const std::string& path) { return canvas.Find<engine::Text>("Wardrobe//" + path)->text; }
  // What the row offers, shown or not: "buy", "wear" or "worn".
  std::string Offer(const std::string& clothId) {
    // Looks at each part's own active flag and not at its parents, so it still works on a closed
    // wardrobe. Exactly one active part gives its word; none gives "0 offers" and two give "2
    // offers", which match no expected word and tell in the failure what was wrong.
    std::vector<std::string> offers;
    const std::pair<const char*, const char*> parts[] = {{"buyButton", "buy"}, {"equipButton", "wear"},
                                                         {"unequipImage", "worn"}};
    for (const auto& [part, offer] : parts) {
      if (canvas.Find("Wardrobe//" + clothId + "/" + part)->active) offers.emplace_back(offer);
    }
    return offers.size() == 1 ? offers.front() : std::to_string(offers.size()) + " offers";
  }
  std::string Skin() const { return view._characterSkeletonAnimation.Skin(); }

  // The order of these members is needed: the loop takes the clock, and the view and the screen
  // take the canvas and the loop. Being last, those two are also destroyed first, while what they
  // refer to still exists.
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  GameSettings settings;
  CharacterView view{AddRoom(canvas), bus, loop};
  WardrobeMenu screen{canvas, bus, loop};
};

TEST_F(WardrobeMenuTest, EveryClothHasARowWithItsNamePriceAndWhatCanBeDoneWithIt) {
  LoadWithHer();
  // Bought before the screen exists and not put on, which gives the three rows three different
  // statuses: worn, bought and for sale.
  controller.BuyCloth("Anna_cloth_1");
  MakeScreen();
  Open();

  // The lines below index up to 2, so the test must stop here if a row is missing.
  ASSERT_EQ(screen.clothMassive.size(), 3u);
  EXPECT_EQ(screen.clothMassive[0]->row.name, "Anna_cloth_0");
  EXPECT_EQ(screen.clothMassive[2]->row.name, "Anna_cloth_2");
  // equipped points at a row that clothMassive owns; it is no copy.
  EXPECT_EQ(screen.equipped, screen.clothMassive[0].get());
  EXPECT_EQ(Offer("Anna_cloth_0"), "worn");  // the default outfit, worn from the start
  EXPECT_EQ(Offer("Anna_cloth_1"), "wear");
  EXPECT_EQ(Offer("Anna_cloth_2"), "buy");
  EXPECT_EQ(Text("Anna_cloth_0/unequipImage/text"), "Worn");
  EXPECT_EQ(Text("Anna_cloth_1/equipButton/text"), "Wear");

  struct Row {
    const char* id;
    const char* name;
    const char* price;
    const char* priceIcon;
  };
  // One cloth for each resource, so the price icon must come from the cloth's own resource and
  // cannot be the same for all rows.
  for (const Row r : {Row{"Anna_cloth_1", "Gown", "40", "Art/Icons/Crystals.svg"},
                      Row{"Anna_cloth_2", "Raincoat", "200", "Art/Icons/Money.svg"}}) {
    SCOPED_TRACE(r.id);
    const std::string row = r.id;
    EXPECT_EQ(Text(row + "/text"), r.name);
    EXPECT_EQ(canvas.Find<engine::Image>("Wardrobe//" + row + "/frame/icon")->sprite.path, "Art/" + row + ".svg");
    EXPECT_EQ(Text(row + "/buyButton/text"), r.price);
    EXPECT_EQ(canvas.Find<engine::Image>("Wardrobe//" + row + "/buyButton/icon")->sprite.path, r.priceIcon);
  }
  // Top to bottom in the cloth order.
  EXPECT_LT(screen.clothMassive[0]->row.WorldRect().y, screen.clothMassive[1]->row.WorldRect().y);
  // A smaller y is higher up. Together with the line above this puts all three rows in order.
  EXPECT_LT(screen.clothMassive[1]->row.WorldRect().y, screen.clothMassive[2]->row.WorldRect().y);

  // Made once: a second show keeps the same rows.
  Open();
  EXPECT_EQ(screen.rowsView.Content().ChildCount(), 3u);
}

TEST_F(WardrobeMenuTest, ARowsLookAndNextStatusFollowItsStatus) {
  // The statuses go from 0 to 1 to 2 and then between 2 and 1, so a cloth once bought is never for
  // sale again. The three flags say which part of the row is active, one for each status.
  struct Case {
    int status;
    bool buy, equip, worn;
    int next;
  };
  // The row hangs on a bare node without a wardrobe, so what is seen here is the work of
  // ClothButton alone.
  engine::Node parent("parent");
  ClothButton row(parent, "Anna_cloth_1", bus, loop);
  for (const Case c :
       {Case{0, true, false, false, 1}, Case{1, false, true, false, 2}, Case{2, false, false, true, 1}}) {
    SCOPED_TRACE(c.status);
    row.SetStatus(static_cast<ClothStatus>(c.status));
    EXPECT_EQ(row.buyButton.active, c.buy);
    EXPECT_EQ(row.equipButton.active, c.equip);
    EXPECT_EQ(row.unequipImage.active, c.worn);
    EXPECT_EQ(ClothButton::NextStatus(static_cast<ClothStatus>(c.status)), static_cast<ClothStatus>(c.next));
    // The status is still the one set above, so a single change has to reach the same value that
    // NextStatus gave: from 2, for example, back to 1.
    row.ChangeStatus();
    EXPECT_EQ(row.Status(), static_cast<ClothStatus>(c.next));
  }
  // A value outside the three is kept, and so is the look.
  row.SetStatus(ClothStatus::Equipped);
  // The row is set to Equipped first so that there is a definite look to keep. The status then
  // takes the value 3, while the worn image stays and no button appears.
  row.SetStatus(static_cast<ClothStatus>(3));
  EXPECT_EQ(row.Status(), static_cast<ClothStatus>(3));
  EXPECT_TRUE(row.unequipImage.active);
  EXPECT_FALSE(row.buyButton.active);
  EXPECT_EQ(ClothButton::NextStatus(static_cast<ClothStatus>(3)), static_cast<ClothStatus>(3));
  // Values below the range come back unchanged, like those above it.
  EXPECT_EQ(ClothButton::NextStatus(static_cast<ClothStatus>(-1)), static_cast<ClothStatus>(-1));
}

TEST_F(WardrobeMenuTest, BothButtonsOfARowRaiseClickedWithTheRow) {
  engine::Node parent("parent");
  ClothButton row(parent, "Anna_cloth_1", bus, loop);
  std::vector<ClothButton*> clicked;
  // clicked is declared before the subscription, so the list the lambda refers to is there for as
  // long as the subscription is.
  const engine::Subscription listening = row.Clicked.Add([&](ClothButton* item) { clicked.push_back(item); });
  // Raised directly and not by a tap, because no status shows both buttons at the same time.
  row.buyButton.onClick.Invoke();
  row.equipButton.onClick.Invoke();
  EXPECT_THAT(clicked, ElementsAre(&row, &row));
}

TEST_F(WardrobeMenuTest, TheWornClothIsPutOnAtOnceWhenTheScreenStarts) {
  // Plays a save in which the raincoat is already worn: she is loaded, the cloth is bought and
  // equipped, and only then is the screen made.
  LoadWithHer();
  controller.BuyCloth("Anna_cloth_2");
  controller.Equip("Anna", "Anna_cloth_2");
  // The controller has changed the status, but the figure still has her default skin. Only the
  // start of the screen brings the two together.
  ASSERT_EQ(Skin(), "Anna_cloth_0_skin");
  messages.Clear();
  MakeScreen();
  // The words "at once" mark a switch without the change animation; an Equip from a tap on a row
  // comes without them. So the skin is there with no time advanced, and the animation stays
  // inactive.
  EXPECT_THAT(messages.Lines(), ElementsAre("Equip Anna Anna_cloth_2 Anna_cloth_2_skin at once"));
  EXPECT_EQ(Skin(), "Anna_cloth_2_skin");
  EXPECT_FALSE(view.changeSkinAnimation.active);
  EXPECT_EQ(screen.equipped, screen.clothMassive[2].get());
  Open();
  EXPECT_EQ(Offer("Anna_cloth_0"), "wear");
  EXPECT_EQ(Offer("Anna_cloth_2"), "worn");
  EXPECT_THAT(messages.Lines(), IsEmpty()) << "a show puts nothing on";
}

// A cloth for sale, with the wallet read-out of its resource.
struct ForSale {
  const char* id;
  ResourceType resource;
  int price;
  const char* text;
  ResourceType other;  // the resource left alone
};
// Each cloth has the other's resource as the one to be left alone, so a price taken from the wrong
// resource shows in both cases.
const ForSale kForSale[] = {{"Anna_cloth_1", ResourceType::Crystals, 40, "crystalsText", ResourceType::Money},
                            {"Anna_cloth_2", ResourceType::Money, 200, "dollarsText", ResourceType::Crystals}};

void PrintTo(const ForSale& c, std::ostream* os) { *os << c.id; }

// The resource becomes the end of the test's name, so two cloths with the same resource would
// clash here.
std::string CaseName(const ::testing::TestParamInfo<ForSale>& info) {
  return std::string(ToString(info.param.resource));
}

class WardrobePurchaseTest : public WardrobeMenuTest, public ::testing::WithParamInterface<ForSale> {
 protected:
  // Writes the amounts straight into the save, past the wallet, so it has to be called before the
  // show that is to read them.
  void SetWallet(int amount, int other) {
    UserStaticStorage::Current()->resourcesValues[GetParam().resource] = amount;
    UserStaticStorage::Current()->resourcesValues[GetParam().other] = other;
  }
};

// Exactly the price, in the cloth's own resource: paid once, bought, and put on at once.
TEST_P(WardrobePurchaseTest, ExactlyThePriceBuysTheClothAndPutsItOn) {
  const ForSale c = GetParam();
  const std::string id = c.id;
  // 1000 of the other resource would pay for either cloth, so a purchase charged to it would
  // succeed and be caught by the amounts below.
  SetWallet(c.price, 1000);
  Make();
  Open();
  Tap(id + "/buyButton");

  EXPECT_EQ(Amount(c.resource), 0);
  EXPECT_EQ(Amount(c.other), 1000);
  EXPECT_EQ(Status(id), 2) << "bought and worn";
  EXPECT_EQ(Status("Anna_cloth_0"), 1);
  // For the gown this reads Wasted Crystals 40, Analytic SpentHardResource 40
  // Anna-Wardrobe.Anna_cloth_1, both screens off, then Equip Anna Anna_cloth_1 Anna_cloth_1_skin
  // and the achievement. The screens close before Equip, so the change of clothes can be seen.
  EXPECT_THAT(messages.Lines(),
              ElementsAre("Wasted " + std::string(ToString(c.resource)) + " " + std::to_string(c.price),
                          "Analytic SpentHardResource " + std::to_string(c.price) + " Anna-Wardrobe." + id,
                          "Screen Wardrobe off", "Screen Main off", "Equip Anna " + id + " " + id + "_skin",
                          "ClothesAchievement Anna"));
  EXPECT_FALSE(screen.IsShown());
  EXPECT_EQ(Text(std::string("resourcesPanel//") + c.text), "0");
  // The rows follow at once: this one worn, the one worn before back to bought.
  EXPECT_EQ(Offer(id), "worn");
  EXPECT_EQ(Offer("Anna_cloth_0"), "wear");
  // The pointer may be null, so it is checked before the next line reads through it.
  ASSERT_NE(screen.equipped, nullptr);
  EXPECT_EQ(screen.equipped->row.name, id);

  messages.Clear();
  // The full length of the change, after which the new skin is on and the main screen is back.
  loop.Advance(1.5);
  EXPECT_EQ(Skin(), id + "_skin");
  EXPECT_THAT(messages.Lines(), ElementsAre("Screen Main on", "EnableMainUI"));
  EXPECT_EQ(Amount(c.resource), 0) << "charged once";
}

// The bank opens on the tab of the resource that is short, from the character screens (2).
TEST_P(WardrobePurchaseTest, OneShortOfThePriceOpensTheBankForThatResourceAndChangesNothing) {
  const ForSale c = GetParam();
  const std::string id = c.id;
  // 39 crystals or 199 money, the largest amounts that must still be refused.
  SetWallet(c.price - 1, 1000);
  Make();
  Open();
  Tap(id + "/buyButton");

  EXPECT_THAT(messages.Lines(),
              ElementsAre("ShowBankOffers " + std::string(ToString(c.resource)) + " 2", "Screen Bank on"));
  EXPECT_EQ(Amount(c.resource), c.price - 1);
  EXPECT_EQ(Amount(c.other), 1000);
  // The save holds no entry for the cloth, as before the tap.
  EXPECT_EQ(Status(id), std::nullopt);
  EXPECT_EQ(Offer(id), "buy");
  EXPECT_EQ(Offer("Anna_cloth_0"), "worn");
  EXPECT_TRUE(screen.IsShown());
  // Longer than the 1.5 seconds of a change of clothes, so one started by mistake would have
  // switched the skin and added messages by now.
  loop.Advance(2);
  EXPECT_EQ(Skin(), "Anna_cloth_0_skin");
  EXPECT_EQ(messages.Lines().size(), 2u);
}

// Two cloths and two tests make four runs.
INSTANTIATE_TEST_SUITE_P(EachResource, WardrobePurchaseTest, ::testing::ValuesIn(kForSale), CaseName);

TEST_F(WardrobeMenuTest, TheDefaultOutfitCanBePutOnAgainForFree) {
  // Just the price of the raincoat. The wallet is at 0 from then on, so any charge for putting on
  // a cloth already owned would be refused and open the bank.
  SetMoney(200);
  Make();
  Open();
  Tap("Anna_cloth_2/buyButton");
  // The change has to finish before the wardrobe is opened again; its end would otherwise bring
  // the main screen on in the middle of the next steps.
  loop.Advance(1.5);
  Open();
  ASSERT_EQ(Offer("Anna_cloth_0"), "wear");
  Tap("Anna_cloth_0/equipButton");

  EXPECT_EQ(Amount(ResourceType::Money), 0);
  // Compared with a purchase, the payment, the analytics and the achievement are absent.
  EXPECT_THAT(messages.Lines(), ElementsAre("Screen Wardrobe off", "Screen Main off",
                                            "Equip Anna Anna_cloth_0 Anna_cloth_0_skin"));
  EXPECT_EQ(Status("Anna_cloth_0"), 2);
  EXPECT_EQ(Status("Anna_cloth_2"), 1);
  EXPECT_EQ(Offer("Anna_cloth_0"), "worn");
  EXPECT_EQ(Offer("Anna_cloth_2"), "wear");
  // The gown was never bought, so changing between the other two must not make it wearable.
  EXPECT_EQ(Offer("Anna_cloth_1"), "buy");
  loop.Advance(1.5);
  EXPECT_EQ(Skin(), "Anna_cloth_0_skin");

  // And the bought one again, still for nothing.
  Open();
  Tap("Anna_cloth_2/equipButton");
  EXPECT_EQ(Status("Anna_cloth_2"), 2);
  EXPECT_EQ(Status("Anna_cloth_0"), 1);
  EXPECT_EQ(Amount(ResourceType::Money), 0);
}

// Both screens stay closed through the whole change of clothes: the skin switches halfway, at
// 0.75 s, and the main screen comes back once she is done, at 1.5 s.
TEST_F(WardrobeMenuTest, TheMainScreenComesBackOnlyWhenTheChangeOfClothesIsOver) {
  // Exactly the price of the gown.
  SetCrystals(40);
  Make();
  Open();
  Tap("Anna_cloth_1/buyButton");
  // The messages of the purchase are dropped, so the empty list at 1.49 seconds covers only the
  // time of the change.
  messages.Clear();

  // The steps stop just before and just after each turning point: 0.74 and 0.76 around the switch
  // of the skin, 1.49 and 1.51 around the end.
  loop.Advance(0.74);
  EXPECT_EQ(Skin(), "Anna_cloth_0_skin");
  EXPECT_TRUE(view.changeSkinAnimation.active);
  loop.Advance(0.02);  // 0.76
  EXPECT_EQ(Skin(), "Anna_cloth_1_skin");
  loop.Advance(0.73);  // 1.49
  EXPECT_THAT(messages.Lines(), IsEmpty());
  EXPECT_FALSE(screen.IsShown());
  loop.Advance(0.02);  // 1.51
  EXPECT_THAT(messages.Lines(), ElementsAre("Screen Main on", "EnableMainUI"));
  EXPECT_FALSE(view.changeSkinAnimation.active);
  EXPECT_FALSE(screen.IsShown()) << "the wardrobe stays closed";
}

TEST_F(WardrobeMenuTest, OnlyTheVerticalMainScreenIsGivenItsControlsBackAfterAChange) {
  struct Case {
    OrientationType orientation;
    std::vector<std::string> afterChange;
    bool walletShown;  // the main screen's own counters stand in for it in portrait
  };
  const Case cases[] = {{OrientationType::Vertical, {"Screen Main on", "EnableMainUI"}, false},
                        {OrientationType::Horizontal, {"Screen Main on"}, true}};
  SetMoney(1000);
  // With the gown already bought, each round only has to put something on.
  UserStaticStorage::Current()->intValues["available_content_Anna_cloth_1_"] = 1;  // bought
  Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.orientation));
    // Set before the show, which decides whether the wallet panel appears. The same setting
    // decides at the end of the change whether EnableMainUI is sent.
    settings.orientationType = c.orientation;
    Open();
    EXPECT_EQ(Shown("resourcesPanel"), c.walletShown);
    // Picks the cloth that is not worn, so each round makes a real change. In the first round that
    // is the gown; it is worn in the second, which therefore takes the default outfit.
    Tap(std::string(Offer("Anna_cloth_1") == "wear" ? "Anna_cloth_1" : "Anna_cloth_0") + "/equipButton");
    // Drops the messages of the tap, leaving those sent when the change is over.
    messages.Clear();
    loop.Advance(1.5);
    EXPECT_EQ(messages.Lines(), c.afterChange);
  }
}

TEST_F(WardrobeMenuTest, BackReturnsToTheMainScreenWithItsControls) {
  Make();
  Open();
  Tap("backButton");
  // No Equip and no wait: without a change of clothes the main screen comes back straight away.
  EXPECT_THAT(messages.Lines(), ElementsAre("Screen Wardrobe off", "Screen Main on", "EnableMainUI"));
  EXPECT_FALSE(screen.IsShown());
  EXPECT_EQ(Text("backButton/label"), "Back");
}

TEST_F(WardrobeMenuTest, TheWalletReadOutsShowTheWalletOnEveryShowAndFollowItsChanges) {
  Make();
  // The amounts are set after the screen is made, so the texts can only be right if the show reads
  // them.
  SetMoney(120);
  SetCrystals(7);
  UserStaticStorage::Current()->resourcesValues[ResourceType::Energy] = 30;
  Open();
  EXPECT_EQ(Text("dollarsText"), "120");
  EXPECT_EQ(Text("crystalsText"), "7");
  EXPECT_EQ(Text("energyText"), "30");

  // Changed through the wallet while the screen is open, so the texts must follow without a new
  // show. Jackpot has no text here and must not disturb the others.
  userData.Resources.Set(ResourceType::Crystals, false, 9);
  userData.Resources.Set(ResourceType::Energy, false, 31);
  userData.Resources.Set(ResourceType::Jackpot, false, 5);
  EXPECT_EQ(Text("crystalsText"), "9");
  EXPECT_EQ(Text("energyText"), "31");
  EXPECT_EQ(Text("dollarsText"), "120");

  SetMoney(80);  // behind the wallet's back: the next show reads it
  Open();
  EXPECT_EQ(Text("dollarsText"), "80");
}

TEST(ShippedWardrobeTextsTest, AreThereInEveryLanguage) {
  // This test uses no fixture and the localization is shared by the whole process, so it clears
  // the state itself, here and again at the end. Otherwise the shipped texts would stay loaded for
  // later tests.
  ProcessState::Reset();
  engine::Bus bus;
  LocalizationProvider::SetLocalizationFiles(
      LocalizationProvider::ReadLocalizationFiles(std::filesystem::path(HEARTLINE_CONTENT_DIR) / "Localization"));
  LocalizationProvider::Initialize(bus);
  for (const char* key : {"WardrobeMenu.Title", "WardrobeMenu.Wear", "WardrobeMenu.Worn", "WardrobeMenu.Back"}) {
    for (const GameLanguage language : LocalizationProvider::GetAvaliableLanguages()) {
      // A text equal to its own key is taken as missing. The language in the failure message tells
      // which translation to look for.
      EXPECT_NE(LocalizationProvider::GetText(key, language), key) << ToString(language);
    }
  }
  // One translation is compared word for word, since the loop above would also accept an English
  // text in every language.
  EXPECT_EQ(LocalizationProvider::GetText("WardrobeMenu.Wear", GameLanguage::Russian), "Надеть");
  ProcessState::Reset();
}

}  // namespace
