// The bank as the player uses it, on a small catalogue: which packs each currency's bank lists and
// how it numbers them for analytics, the main item's rewards and their short amounts, the badges,
// the counters, the claims and the way back.
#include "game/bank/BankScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/core/StartupMessages.h"
#include "game/screens/LocalizationProvider.h"
#include "tests/game/bank/BankFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The slot defaults to the one without a badge, so only packs that name a slot wear one.
ShopItem Small(std::string id, std::vector<ShopItemReward> rewards, SlotType slot = SlotType::Default) {
  return {.id = std::move(id), .slot_type = slot, .offer_type = BankOfferType::SmallOffer, .rewards = std::move(rewards)};
}

ShopItem Main(std::string id, std::vector<ShopItemReward> rewards) {
  return {.id = std::move(id), .offer_type = BankOfferType::MainOffer, .rewards = std::move(rewards)};
}

// Money packs at positions 2 and 5 and crystal packs at 1, 3 and 4 (the one at 3 also gives
// money), a pack that gives nothing, and two main items of which the first counts.
std::vector<ShopItem> WorkedCatalogue() {
  // The first reward decides which bank lists a pack: crystals_2 also gives money, yet only the
  // crystals bank shows it. The pack without rewards appears in neither.
  return {
      Small("crystals_1", {{ResourceType::Crystals, 50}}, SlotType::Best),
      Small("money_1", {{ResourceType::Money, 5000}}, SlotType::Popular),
      Small("crystals_2", {{ResourceType::Crystals, 150}, {ResourceType::Money, 700}}),
      Small("crystals_3", {{ResourceType::Crystals, 500}}),
      Small("money_2", {{ResourceType::Money, 50000}}),
      Small("nothing", {}),
      Main("grand_pack", {{ResourceType::Money, 999}, {ResourceType::Crystals, 1000}, {ResourceType::Energy, 2500000}}),
      Main("second_main", {{ResourceType::Money, 1}}),
  };
}

// The screen is built on first use rather than in the constructor, so a test can first change the
// catalogue, the wallet or the orientation.
class BankScreenTest : public BankFixture {
 protected:
  BankScreenTest() {
    LocalizationProvider::SetLocalizationFiles(
        LocalizationProvider::ReadLocalizationFiles(std::string(HEARTLINE_CONTENT_DIR) + "/Localization"));
    LocalizationProvider::Initialize(bus);
    // Small items take their picture from the bank's currency, so only the two currencies whose
    // banks are opened here need one. The main item pictures each reward, which is why energy
    // joins the list below.
    bankSettings.smallOfferDatas = {{ResourceType::Money, engine::Sprite{"Art/Bank/Packs/Money.svg"}},
                                    {ResourceType::Crystals, engine::Sprite{"Art/Bank/Packs/Crystals.svg"}}};
    for (const ResourceType type : {ResourceType::Money, ResourceType::Crystals, ResourceType::Energy}) {
      gameSettings.resourcesRewardData.push_back({type, engine::Sprite{"Art/Icons/" + std::string(ToString(type)) + ".svg"}});
    }
    // Published before a screen exists: the loaded data provider is already built on this bus and
    // is what the screen gets the catalogue from later.
    Catalogue(WorkedCatalogue());
  }

  // Made as loading makes a screen, for the build's orientation.
  BankScreen& Screen(OrientationType orientation = OrientationType::Vertical) {
    // The orientation counts only when the screen is built. With a screen in place the argument is
    // ignored, so a test that wants the other orientation must reset the screen first.
    if (!screen) {
      gameSettings.orientationType = orientation;
      canvas = std::make_unique<engine::Canvas>(
          "Canvas", orientation == OrientationType::Horizontal ? engine::kLandscapeCanvas : engine::kPortraitCanvas);
      screen = std::make_unique<BankScreen>(*canvas, bus, loop);
      screen->Construct(userData, bankSettings, gameSettings, loaded);
      screen->Awake();
      // Hidden before it starts, so the bank is closed until a screen message opens it.
      screen->Hide();
      screen->Start();
    }
    return *screen;
  }

  void Catalogue(std::vector<ShopItem> items) { bus.Publish(RemoteShopLoadRequest{{.items = std::move(items)}}); }

  // As a shortage opens it: the packs of that currency, then the screen.
  void Open(ResourceType type, int source) {
    // The screen must exist before the two messages go out, as a bus message reaches only those
    // already subscribed.
    Screen();
    bus.Publish(ShowBankOffersMessage{type, source});
    bus.Publish(ChangeScreenMessage{ScreenId::Bank, true});
  }

  std::vector<std::string> SmallOffersShown() {
    std::vector<std::string> names;
    // The views are read in list order, and each card is named after its item's id.
    for (const auto& view : Screen().smallOffers) names.push_back(view->card.name);
    return names;
  }
  // The path must lead to an existing text node, unlike in Shown, which accepts a missing one.
  std::string Text(const std::string& path) { return canvas->Find<engine::Text>("Bank//" + path)->text; }
  bool Shown(const std::string& path) {
    const engine::Node* node = canvas->Find("Bank//" + path);
    // A missing node and one under a hidden parent both count as not shown, so a badge inside a
    // hidden container reads as false.
    return node && node->ActiveInHierarchy();
  }
  // The analytics lines of what was sent since the last call.
  std::vector<std::string> Confirms() {
    // Empties the whole log and drops the lines of other kinds. Every analytics line is kept, not
    // just bank confirmations, so an unexpected event fails the comparison too.
    std::vector<std::string> confirms;
    for (const std::string& line : messages.Take()) {
      if (line.starts_with("Analytic")) confirms.push_back(line);
    }
    return confirms;
  }

  // The order of these members matters: the loop is built on the clock, and the screen comes after
  // the canvas it is built on, so it is destroyed first.
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  LoadedDataProvider loaded{bus};
  BankSettings bankSettings;
  GameSettings gameSettings;
  std::unique_ptr<engine::Canvas> canvas;
  std::unique_ptr<BankScreen> screen;
};

struct NumberingCase {
  ResourceType resource;
  int source;
  std::vector<std::string> shown;  // the small items, in order
};
// GoogleTest finds this by the argument's type and prints the resource's name for the case in
// place of its raw bytes.
void PrintTo(const NumberingCase& c, std::ostream* out) { *out << ToString(c.resource); }

class BankNumberingTest : public BankScreenTest, public ::testing::WithParamInterface<NumberingCase> {};

// The money bank lists the packs at 2 and 5 as its items 1 and 2 and the main item as 3; the
// crystals bank lists 1, 3 and 4 as 1 to 3 and the main item as 4. A claim carries those numbers
// and where the bank was opened from.
TEST_P(BankNumberingTest, ListsTheCurrencysPacksInOrderNumberedFromOneThenTheMainItem) {
  const NumberingCase& c = GetParam();
  Open(c.resource, c.source);
  EXPECT_THAT(SmallOffersShown(), ElementsAreArray(c.shown));
  ASSERT_NE(Screen().bigOffer, nullptr);
  EXPECT_EQ(Screen().bigOffer->card.name, "grand_pack");
  // Drops the lines sent while opening, leaving only those of the claims.
  messages.Take();

  std::vector<std::string> expected;
  for (std::size_t i = 0; i < c.shown.size(); ++i) {
    Tap(*canvas, "Bank//" + c.shown[i] + "/claimButton");
    // The index starts at 0 and the analytics number at 1. Opened for money from source 1, money_2
    // has index 1 and is reported as "source 1 item 2".
    expected.push_back("Analytic BankConfirm source " + std::to_string(c.source) + " item " + std::to_string(i + 1));
  }
  Tap(*canvas, "Bank//grand_pack/claimButton");
  // The main item follows the small ones: two money packs make it item 3, three crystal packs make
  // it item 4.
  expected.push_back("Analytic BankConfirm source " + std::to_string(c.source) + " item " +
                     std::to_string(c.shown.size() + 1));
  EXPECT_THAT(Confirms(), ElementsAreArray(expected));
  EXPECT_TRUE(Screen().IsShown()) << "the bank stays open after a claim";
}

// The resource's name becomes the suffix of the test's name, so it must be unique among the cases
// and made of characters GoogleTest allows there.
INSTANTIATE_TEST_SUITE_P(Banks, BankNumberingTest,
                         ::testing::Values(NumberingCase{ResourceType::Money, 1, {"money_1", "money_2"}},
                                           NumberingCase{ResourceType::Crystals, 2,
                                                         {"crystals_1", "crystals_2", "crystals_3"}}),
                         [](const auto& info) { return std::string(ToString(info.param.resource)); });

TEST_F(BankScreenTest, ASmallItemShowsItsFirstRewardAndItsBanksPictureAndGrantsEveryReward) {
  Open(ResourceType::Crystals, 2);
  // Only the first reward is shown on the card. The 700 money that comes with it appears nowhere
  // until the claim grants it.
  EXPECT_EQ(Text("crystals_2/rewardCountText"), "150");
  EXPECT_EQ(canvas->Find<engine::Image>("Bank//crystals_2/picture")->sprite.path, "Art/Bank/Packs/Crystals.svg");
  EXPECT_EQ(Text("crystals_2/claimButton/label"), "Get");
  messages.Take();

  Tap(*canvas, "Bank//crystals_2/claimButton");
  EXPECT_EQ(Wallet(ResourceType::Crystals), 150);
  EXPECT_EQ(Wallet(ResourceType::Money), 700);
  // The order is part of the check: the request, then each reward in catalogue order, then the
  // analytics event. The item is 2 because it is the second crystals pack, though third in the
  // catalogue.
  EXPECT_THAT(messages.Take(), ElementsAre("BankReward crystals_2", "Earned Crystals 150", "Earned Money 700",
                                           "Analytic BankConfirm source 2 item 2"));
}

TEST_F(BankScreenTest, TheMainItemShowsEveryRewardWithItsPictureAndShortAmount) {
  Open(ResourceType::Money, 1);
  const auto& rewards = Screen().bigOffer->rewards;
  ASSERT_EQ(rewards.size(), 3u);
  // One amount on each side of the limits: 999 stays whole, 1000 becomes 1K, and 2500000 divided
  // by a million gives 2.5M.
  const char* texts[] = {"+999", "+1K", "+2.5M"};
  const char* pictures[] = {"Art/Icons/Money.svg", "Art/Icons/Crystals.svg", "Art/Icons/Energy.svg"};
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    SCOPED_TRACE(i);
    // The reward nodes are numbered from 0 in catalogue order, so a changed order fails here as
    // well as in the pictures.
    EXPECT_EQ(Text("grand_pack/rewardsContainer/MainOfferReward_" + std::to_string(i) + "/countText"), texts[i]);
    EXPECT_EQ(rewards[i]->picture.sprite.path, pictures[i]);
  }
  messages.Take();
  Tap(*canvas, "Bank//grand_pack/claimButton");
  // The wallet of a fresh save starts at 0, so each balance equals exactly what the claim granted.
  EXPECT_EQ(Wallet(ResourceType::Money), 999);
  EXPECT_EQ(Wallet(ResourceType::Crystals), 1000);
  EXPECT_EQ(Wallet(ResourceType::Energy), 2500000);
}

struct AmountCase {
  int amount;
  const char* text;
};

// Thousands and millions keep their fraction, written with a decimal point.
TEST(BigOfferTest, FormatNumberShortensThousandsAndMillions) {
  // The unit is chosen before any rounding, so 999999 stays in thousands and does not turn into
  // 1M. The largest int loses its last digits: 2147.483647 is written as 2147.4836.
  const AmountCase cases[] = {{0, "0"},          {999, "999"},         {1000, "1K"},     {1500, "1.5K"},
                              {999999, "999.999K"}, {1000000, "1M"},   {2500000, "2.5M"}, {1234567, "1.234567M"},
                              {std::numeric_limits<int>::max(), "2147.4836M"}};
  for (const AmountCase& c : cases) EXPECT_EQ(BigOffer::FormatNumber(c.amount), c.text) << c.amount;
}

// Both badges sit inside the container, so the container is expected whenever either of them is,
// and the two badges never appear together.
struct BadgeCase {
  SlotType slot;
  bool container, popular, best;
};
void PrintTo(const BadgeCase& c, std::ostream* out) { *out << ToString(c.slot); }

class BankBadgeTest : public BankScreenTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(BankBadgeTest, ASmallItemWearsTheBadgeOfItsSlotType) {
  // Replaces the worked catalogue with a single pack, so the slot type is the only thing that
  // differs between the cases.
  Catalogue({Small("pack", {{ResourceType::Money, 10}}, GetParam().slot)});
  Open(ResourceType::Money, 1);
  EXPECT_EQ(Shown("pack/badgeContainer"), GetParam().container);
  EXPECT_EQ(Shown("pack/badgeContainer/popularBadge"), GetParam().popular);
  EXPECT_EQ(Shown("pack/badgeContainer/bestBadge"), GetParam().best);
}

INSTANTIATE_TEST_SUITE_P(Slots, BankBadgeTest,
                         ::testing::Values(BadgeCase{SlotType::Default, false, false, false},
                                           BadgeCase{SlotType::Popular, true, true, false},
                                           BadgeCase{SlotType::Best, true, false, true}),
                         [](const auto& info) { return std::string(ToString(info.param.slot)); });

TEST_F(BankScreenTest, TheBadgesReadInTheCurrentLanguage) {
  Open(ResourceType::Crystals, 1);
  EXPECT_EQ(Text("crystals_1/badgeContainer/bestBadge/label"), "Best");
  // The bank is not opened again after the switch, so the labels already on screen have to change
  // by themselves.
  LocalizationProvider::SetLanguage(GameLanguage::Russian);
  EXPECT_EQ(Text("crystals_1/badgeContainer/bestBadge/label"), "Лучший");
  EXPECT_EQ(Text("title"), "Банк");
}

// A catalogue without a main item shows no empty card; the next one with a main item shows it again.
TEST_F(BankScreenTest, WithoutAMainItemItsAreaIsHidden) {
  Catalogue({Small("pack", {{ResourceType::Money, 10}})});
  Open(ResourceType::Money, 1);
  // The area itself is hidden and no card object is kept, so code that uses the main card must
  // allow for null.
  EXPECT_FALSE(Shown("mainOfferContainer"));
  EXPECT_EQ(Screen().bigOffer, nullptr);
  EXPECT_THAT(SmallOffersShown(), ElementsAre("pack"));

  Catalogue(WorkedCatalogue());
  // Opens the same screen object again, so this covers the way back from the hidden state and not
  // a fresh build.
  Open(ResourceType::Money, 1);
  EXPECT_TRUE(Shown("mainOfferContainer/grand_pack/claimButton"));
}

TEST_F(BankScreenTest, EachFillReplacesTheLastOne) {
  // The first fill lists three packs and the second two, so leftovers would show as five children
  // instead of two.
  Open(ResourceType::Crystals, 2);
  Open(ResourceType::Money, 1);
  EXPECT_THAT(SmallOffersShown(), ElementsAre("money_1", "money_2"));
  EXPECT_EQ(Screen().smallOffersContainer.Content().ChildCount(), 2u);
  // Both fills show the same main item, so only the count can tell a replaced card from a second
  // one added beside it.
  EXPECT_EQ(Screen().mainOfferContainer.ChildCount(), 1u);
  EXPECT_EQ(canvas->Find("Bank//crystals_1"), nullptr);
}

TEST_F(BankScreenTest, TheCountersShowTheWalletAndFollowIt) {
  // Three different amounts, so a counter tied to the wrong resource shows. They are set before
  // the first Open builds the screen.
  SetWallet(ResourceType::Money, 120);
  SetWallet(ResourceType::Crystals, 7);
  SetWallet(ResourceType::Energy, 55);
  Open(ResourceType::Money, 1);
  EXPECT_EQ(Text("dollarsText"), "120");
  EXPECT_EQ(Text("crystalsText"), "7");
  EXPECT_EQ(Text("energyText"), "55");

  Tap(*canvas, "Bank//money_1/claimButton");
  // The 120 already held plus the pack's 5000, shown without opening the bank again.
  EXPECT_EQ(Text("dollarsText"), "5120");
  // Changes the wallet without a claim, so the counter has to follow the resource itself and not
  // the bank's own grants.
  userData.Resources.Set(ResourceType::Energy, true, 60);
  EXPECT_EQ(Text("energyText"), "60");
  userData.Resources.Set(ResourceType::Jackpot, true, 3);  // no counter of its own
  EXPECT_EQ(Text("dollarsText"), "5120");
  EXPECT_EQ(Text("crystalsText"), "7");
  EXPECT_EQ(Text("energyText"), "60");
}

TEST_F(BankScreenTest, TheBackButtonClosesOnlyTheBank) {
  Open(ResourceType::Money, 1);
  messages.Take();
  Tap(*canvas, "Bank//backButton");
  // The exact match also proves that no other screen was switched on or off by the tap.
  EXPECT_THAT(messages.Take(), ElementsAre("Screen Bank off"));
  EXPECT_FALSE(Screen().IsShown());
}

// In either orientation the whole bank is on the canvas and every button is in reach.
TEST_F(BankScreenTest, FitsTheCanvasInBothOrientations) {
  for (const OrientationType orientation : {OrientationType::Vertical, OrientationType::Horizontal}) {
    SCOPED_TRACE(std::string(ToString(orientation)));
    // Without this the second pass would keep the vertical screen. Open then asks for a screen
    // with the default orientation, but gets the one built just before it.
    screen.reset();
    Screen(orientation);
    // The crystals bank has the longer list, three small packs beside the main item, so it needs
    // the most room.
    Open(ResourceType::Crystals, 1);
    const engine::Rect panel = screen->panel.WorldRect();
    const engine::Vec2 size = canvas->Size();
    EXPECT_GE(panel.x, 0);
    EXPECT_GE(panel.y, 0);
    EXPECT_LE(panel.x + panel.w, size.x);
    EXPECT_LE(panel.y + panel.h, size.y);
    // The back button comes last because tapping it closes the bank, while a claim leaves it open
    // for the next tap.
    for (const char* path : {"crystals_1/claimButton", "crystals_2/claimButton", "crystals_3/claimButton",
                             "grand_pack/claimButton", "backButton"}) {
      Tap(*canvas, std::string("Bank//") + path);
    }
  }
}

}  // namespace
