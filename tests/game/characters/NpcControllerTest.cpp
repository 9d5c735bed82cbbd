// The character controller: a fresh save, upgrade purchases with their money and unlocks,
// content bought with its own resource, the wardrobe, the flat, the gallery flags, and the whole
// state read back from a saved record.
#include "game/characters/NpcController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/characters/ButtonStatus.h"
#include "game/core/UserStorageJson.h"
#include "tests/game/characters/CharacterFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the fixture's controller over a cast of two, Anna and Bella, and checks an action in up
// to three places: the raw values of the current UserStorage, the controller's own answers and the
// ordered lines of messages on the bus. A test puts money or saved values in first where it needs
// them, and calls LoadSaves before it buys, unlocks or wears anything, because loading fills in
// what the record lacks. Messages are cleared after the setup where it would blur the list. The
// two helpers turn items into "id status" lines, so one comparison covers ids, order and statuses
// together.
class NpcControllerTest : public CharacterFixture {
 protected:
  // Content ids with their statuses, in loaded order.
  std::vector<std::string> ContentStatuses(const std::string& npcId) const {
    std::vector<std::string> lines;
    for (const auto& entry : controller.GetCharacterContent(npcId)) {
      // The number is the GalleryContentStatus: 0 closed, 1 waiting to be bought, 2 open. "Anna_2
      // 1" is thus an item that is unlocked but not yet paid for.
      lines.push_back(entry.Item.id + " " + std::to_string(static_cast<int>(entry.Status)));
    }
    return lines;
  }
  // The same form for ClothStatus, where the digits mean something else: 0 is Default (not
  // bought), 1 is Bought and 2 is Equipped, the outfit she wears.
  std::vector<std::string> Clothes(const std::string& npcId) const {
    std::vector<std::string> lines;
    for (const auto& entry : controller.GetCharacterClothes(npcId)) {
      lines.push_back(entry.Item.id + " " + std::to_string(static_cast<int>(entry.Status)));
    }
    return lines;
  }
};

// Nothing is put in the record beforehand, so what is read from it here was written by the load
// itself.
TEST_F(NpcControllerTest, AFreshSaveWearsTheDefaultOutfitsWithoutRoomsAndPlaysTheFirstCharacter) {
  LoadSaves();
  const UserStorage& save = *UserStaticStorage::Current();
  EXPECT_EQ(save.stringValues.at("_current_character_"), "Anna");
  EXPECT_EQ(controller.GetCurrentCharacterId(), "Anna");
  for (const char* id : {"Anna", "Bella"}) {
    SCOPED_TRACE(id);
    // "No room" is stored as -1 rather than left out, and the background query answers it with no
    // sprite.
    EXPECT_EQ(StoredInt(std::string("background_index_") + id + "_"), -1);
    EXPECT_EQ(controller.GetCharacterBackground(id), std::nullopt);
    // The worn outfit is kept in two places, as itemId in the character's params and as the
    // Equipped status under the cloth's own id. The two have to agree, so both are checked.
    EXPECT_EQ(save.npcParamsValues.at(std::string("npc_params_") + id + "_").itemId, std::string(id) + "_cloth_0");
    EXPECT_EQ(Status(std::string(id) + "_cloth_0"), static_cast<int>(ClothStatus::Equipped));
  }
  EXPECT_THAT(Clothes("Anna"), ElementsAre("Anna_cloth_0 2", "Anna_cloth_1 0", "Anna_cloth_2 0"));
  EXPECT_THAT(ContentStatuses("Anna"), ElementsAre("Anna_1 0", "Anna_2 0", "Anna_3 0", "Anna_4 0"));
  // Filling in the defaults is silent: the load publishes nothing.
  EXPECT_THAT(messages.Lines(), IsEmpty());
}

// The values go in before LoadSaves, so the load finds them present and must not put its defaults
// over them.
TEST_F(NpcControllerTest, ASavedStateIsKeptAtStart) {
  UserStorage& save = *UserStaticStorage::Current();
  save.stringValues["_current_character_"] = "Bella";
  save.intValues["background_index_Anna_"] = 2;
  // The default outfit is saved as owned but not worn. A load that equipped it again would turn
  // "Anna_cloth_0 1" into 2 in the last check.
  save.intValues["available_content_Anna_cloth_0_"] = static_cast<int>(ClothStatus::Bought);
  save.intValues["available_content_Anna_cloth_1_"] = static_cast<int>(ClothStatus::Equipped);
  save.npcParamsValues["npc_params_Anna_"] = {.itemId = "Anna_cloth_1"};
  LoadSaves();
  EXPECT_EQ(controller.GetCurrentCharacterId(), "Bella");
  EXPECT_EQ(controller.GetCharacterBackground("Anna"), engine::Sprite{"Art/Room2.svg"});
  EXPECT_EQ(save.npcParamsValues.at("npc_params_Anna_").itemId, "Anna_cloth_1");
  EXPECT_THAT(Clothes("Anna"), ElementsAre("Anna_cloth_0 1", "Anna_cloth_1 2", "Anna_cloth_2 0"));
}

// A saved id the cast no longer has (renamed or removed) would stop every screen that shows her.
TEST_F(NpcControllerTest, ASavedCharacterOutsideTheCastGivesWayToTheFirst) {
  UserStaticStorage::Current()->stringValues["_current_character_"] = "Nobody";
  LoadSaves();
  EXPECT_EQ(controller.GetCurrentCharacterId(), "Anna");
  // Kept for the next start.
  EXPECT_EQ(UserStaticStorage::Current()->stringValues.at("_current_character_"), "Anna");
  EXPECT_THAT(log.Texts(),
              ElementsAre("Unknown character \"Nobody\" in the save (current_character): Anna is played"));
}

// Queries answer nothing and purchases are refused, changing and publishing nothing; before the
// save is in, the current character is no one.
TEST_F(NpcControllerTest, AnIdOutsideTheCastHasNothingAndBuysNothing) {
  // More than any price used here, so a refusal below comes from the unknown id or index and not
  // from a lack of money.
  SetMoney(1000);
  SetCrystals(100);
  // Asked before LoadSaves both counts are 0, although the same cast has six gifts once the save
  // is in.
  EXPECT_EQ(controller.GetAllGiftCount(), 0);
  EXPECT_EQ(controller.GetBoughtGiftsCount(), 0);
  LoadSaves();
  // A copy, not a reference: the record itself would change along with any write and the
  // comparison at the end would prove nothing.
  const UserStorage before = *UserStaticStorage::Current();
  storageRequests = 0;

  EXPECT_THAT(controller.GetNpcContent("Nobody"), IsEmpty());
  EXPECT_EQ(controller.GetNpcContent("Nobody", 0), nullptr);
  // Anna has four items, 0 to 3, so 4 is the first index past the end and -1 the first before the
  // start. Both give null.
  EXPECT_EQ(controller.GetNpcContent("Anna", 4), nullptr);
  EXPECT_EQ(controller.GetNpcContent("Anna", -1), nullptr);
  // Anna_2 does have an animation, so the empty answer is due to the character id alone.
  EXPECT_EQ(controller.GetAnimatedNpcContent("Nobody", "Anna_2"), std::nullopt);
  EXPECT_THAT(controller.GetCharacterContent("Nobody"), IsEmpty());
  EXPECT_EQ(controller.GetNextContent("Nobody"), std::nullopt);
  EXPECT_EQ(controller.GetOpenPhotosCharacterCount("Nobody"), 0);
  EXPECT_THAT(controller.GetCharacterUpgrades("Nobody"), IsEmpty());
  EXPECT_THAT(controller.GetCharacterClothes("Nobody"), IsEmpty());
  EXPECT_EQ(controller.GetCharacterBackground("Nobody"), std::nullopt);
  EXPECT_EQ(controller.UnlockNextContent("Nobody"), std::nullopt);

  // The item is a real one, Anna's Gift.Flowers. Only the character is wrong, and that is enough
  // to refuse the purchase.
  EXPECT_FALSE(controller.BuyGroupUpgrade("Nobody", UpgradeType::Beauty, AnnaItem(UpgradeType::Beauty, 0)));
  EXPECT_FALSE(controller.BuyCharacterContent("Nobody", 0));
  EXPECT_FALSE(controller.BuyCharacterContent("Anna", 4));
  // The refused purchases log one error each. The queries and the unlock above log nothing.
  EXPECT_THAT(log.Texts(), ElementsAre("Error: No character Nobody to buy Gift.Flowers for",
                                       "Error: No content item 0 of Nobody to buy",
                                       "Error: No content item 4 of Anna to buy"));
  EXPECT_THAT(messages.Lines(), IsEmpty());
  EXPECT_EQ(storageRequests, 0);
  // The whole record is compared, so even a key added by a mere query would fail the test.
  EXPECT_EQ(*UserStaticStorage::Current(), before);
}

// One short of the price: Gift.Flowers costs 100.
TEST_F(NpcControllerTest, TooLittleMoneyBuysNothingAndChangesNothing) {
  SetMoney(99);
  LoadSaves();
  const UserStorage before = *UserStaticStorage::Current();
  // Read after LoadSaves, so the comparison below is only about requests made by the refused
  // purchase.
  const int requests = storageRequests;
  messages.Clear();

  EXPECT_FALSE(controller.BuyGroupUpgrade("Anna", UpgradeType::Beauty, AnnaItem(UpgradeType::Beauty, 0)));
  const UserStorage& after = *UserStaticStorage::Current();
  // A bought status, an unlock or a new room would show in the int values, a charge in the
  // resources.
  EXPECT_EQ(after.intValues, before.intValues);
  EXPECT_EQ(after.resourcesValues, before.resourcesValues);
  EXPECT_EQ(storageRequests, requests);
  EXPECT_THAT(messages.Lines(), IsEmpty());
}

// The other side of the limit: with 99 the purchase is refused, with exactly 100 it goes through
// and leaves 0.
TEST_F(NpcControllerTest, ExactMoneyBuysTheItemAdvancesAndUnlocksInsideThePurchase) {
  SetMoney(100);
  LoadSaves();
  messages.Clear();

  EXPECT_TRUE(controller.BuyGroupUpgrade("Anna", UpgradeType::Beauty, AnnaItem(UpgradeType::Beauty, 0)));
  EXPECT_EQ(Amount(ResourceType::Money), 0);
  EXPECT_EQ(Status("Gift.Flowers"), static_cast<int>(ButtonStatus::Bought));
  EXPECT_EQ(controller.GetUpgradeElementStatus("Gift.Flowers"), 1);
  EXPECT_EQ(Status("Anna_1"), static_cast<int>(GalleryContentStatus::Open));
  EXPECT_EQ(StoredInt("background_index_Anna_"), -1);  // not a flat item
  // The lines follow the steps of a purchase: the charge, the bought item, the unlock and last the
  // analytics. All of it happens before BuyGroupUpgrade returns, so a caller finds Anna_1 open
  // already.
  EXPECT_THAT(messages.Lines(), ElementsAre("Wasted Money 100", "UpgradedBought", "UnlockContent Anna",
                                            "Analytic SpenSoftResource 100 Anna-Gift.Flowers"));
  EXPECT_EQ(controller.GetBoughtGiftsCount(), 1);
  EXPECT_EQ(controller.GetAllGiftCount(), 6);
}

// One purchase, one item, in authored order: free items open at once, priced ones wait to be paid.
// Buying the same gift again is the screens' business: here it charges and advances again, and
// once everything is unlocked it still charges and unlocks nothing.
TEST_F(NpcControllerTest, EachPurchaseUnlocksTheNextItemInOrderUntilNoneIsLeft) {
  struct Step {
    std::vector<std::string> anna;
    int opened;
    // The first item still closed, or nothing when all are unlocked.
    std::optional<std::string> next;
  };
  // Anna_1 and Anna_3 are free, Anna_2 costs 5 crystals and Anna_4 costs 3 money, so the four
  // unlocks give 2, 1, 2, 1. The fifth step repeats the fourth because nothing is left to unlock.
  const Step steps[] = {
      {{"Anna_1 2", "Anna_2 0", "Anna_3 0", "Anna_4 0"}, 1, "Anna_2"},
      {{"Anna_1 2", "Anna_2 1", "Anna_3 0", "Anna_4 0"}, 2, "Anna_3"},  // NeedToBuy counts as opened
      {{"Anna_1 2", "Anna_2 1", "Anna_3 2", "Anna_4 0"}, 3, "Anna_4"},
      {{"Anna_1 2", "Anna_2 1", "Anna_3 2", "Anna_4 1"}, 4, std::nullopt},
      {{"Anna_1 2", "Anna_2 1", "Anna_3 2", "Anna_4 1"}, 4, std::nullopt},
  };
  // Enough for all five purchases at 100 each, with 500 left over, so no step fails for lack of
  // money.
  SetMoney(1000);
  LoadSaves();
  int money = 1000;
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    messages.Clear();
    ASSERT_TRUE(controller.BuyGroupUpgrade("Anna", UpgradeType::Beauty, AnnaItem(UpgradeType::Beauty, 0)));
    money -= 100;
    EXPECT_EQ(Amount(ResourceType::Money), money);
    // The unlock line appears in the fifth step too: the purchase sends the request whether or not
    // an item is left, and only the statuses tell the difference.
    EXPECT_THAT(messages.Lines(), ElementsAre("Wasted Money 100", "UpgradedBought", "UnlockContent Anna",
                                              "Analytic SpenSoftResource 100 Anna-Gift.Flowers"));
    EXPECT_EQ(ContentStatuses("Anna"), steps[i].anna);
    EXPECT_EQ(controller.GetOpenPhotosCharacterCount("Anna"), steps[i].opened);
    EXPECT_EQ(controller.GetOpenPhotosCount(), steps[i].opened);  // Bella's item stays closed
    const auto next = controller.GetNextContent("Anna");
    EXPECT_EQ(next ? std::optional(next->id) : std::nullopt, steps[i].next);
  }
  // Anna's four items and Bella's one, counted whatever their status.
  EXPECT_EQ(controller.GetContentCount(), 5);
  EXPECT_THAT(ContentStatuses("Bella"), ElementsAre("Bella_1 0"));
}

// The controller answers the message within Publish, so the result can be read on the next line
// without advancing a frame.
TEST_F(NpcControllerTest, AnUnlockRequestHandsTheUnlockedItemToItsCallback) {
  LoadSaves();
  std::vector<std::string> handed;
  const auto keep = [&](const NpcContent& item) { handed.push_back(item.id); };
  bus.Publish(UnlockContent{.NpcId = "Bella", .Callback = keep});
  bus.Publish(UnlockContent{.NpcId = "Bella", .Callback = keep});  // nothing left: no call
  EXPECT_THAT(handed, ElementsAre("Bella_1"));
  // Bella_1 has a price, so the callback gets an item that is unlocked but still has to be paid
  // for.
  EXPECT_EQ(Status("Bella_1"), static_cast<int>(GalleryContentStatus::NeedToBuy));
  EXPECT_EQ(controller.UnlockNextContent("Bella"), std::nullopt);
}

TEST_F(NpcControllerTest, AFlatItemSelectsItsRoomOthersLeaveTheRoomAlone) {
  SetMoney(1000);
  LoadSaves();
  messages.Clear();
  // The room index is the item's position in the flat group: item 2, the rug for 70, stores 2 and
  // shows Room2. The ChangeHouse line comes after the unlock and before the analytics.
  ASSERT_TRUE(controller.BuyGroupUpgrade("Anna", UpgradeType::Flat, AnnaItem(UpgradeType::Flat, 2)));
  EXPECT_EQ(StoredInt("background_index_Anna_"), 2);
  EXPECT_EQ(controller.GetCharacterBackground("Anna"), engine::Sprite{"Art/Room2.svg"});
  EXPECT_THAT(messages.Lines(), ElementsAre("Wasted Money 70", "UpgradedBought", "UnlockContent Anna",
                                            "ChangeHouse Art/Room2.svg", "Analytic SpenSoftResource 70 Anna-Flat.Rug"));

  // Drops the ChangeHouse line of the rug, so the loop below sees only the two purchases that must
  // not send one.
  messages.Clear();
  ASSERT_TRUE(controller.BuyGroupUpgrade("Anna", UpgradeType::Education, AnnaItem(UpgradeType::Education, 0)));
  ASSERT_TRUE(controller.BuyGroupUpgrade("Anna", UpgradeType::Beauty, AnnaItem(UpgradeType::Beauty, 1)));
  EXPECT_EQ(StoredInt("background_index_Anna_"), 2);
  for (const std::string& line : messages.Lines()) {
    EXPECT_THAT(line, ::testing::Not(::testing::StartsWith("ChangeHouse")));
  }
}

TEST_F(NpcControllerTest, ContentIsBoughtWithItsOwnResourceAndShortfallsOpenTheCrystalBank) {
  SetCrystals(4);
  SetMoney(2);
  LoadSaves();
  // One call unlocks one item, so four calls reach them all, and Anna_2 and Anna_4 stop at
  // NeedToBuy. Unlocking directly, without buying upgrades, leaves the amounts set above
  // untouched.
  for (int i = 0; i < 4; ++i) controller.UnlockNextContent("Anna");
  messages.Clear();

  // 5 crystals, 4 held; 3 money, 2 held: both open the bank on the crystals tab.
  EXPECT_FALSE(controller.BuyCharacterContent("Anna", 1));
  EXPECT_FALSE(controller.BuyCharacterContent("Anna", 3));
  EXPECT_THAT(messages.Lines(), ElementsAre("ShowBankOffers Crystals 2", "Screen Bank on", "ShowBankOffers Crystals 2",
                                            "Screen Bank on"));
  EXPECT_EQ(Amount(ResourceType::Crystals), 4);
  EXPECT_EQ(Amount(ResourceType::Money), 2);
  EXPECT_EQ(Status("Anna_2"), static_cast<int>(GalleryContentStatus::NeedToBuy));

  // Now the exact prices: each purchase empties its own resource and leaves the other alone.
  SetCrystals(5);
  SetMoney(3);
  messages.Clear();
  EXPECT_TRUE(controller.BuyCharacterContent("Anna", 1));
  EXPECT_TRUE(controller.BuyCharacterContent("Anna", 3));
  EXPECT_EQ(Amount(ResourceType::Crystals), 0);
  EXPECT_EQ(Amount(ResourceType::Money), 0);
  EXPECT_THAT(ContentStatuses("Anna"), ElementsAre("Anna_1 2", "Anna_2 2", "Anna_3 2", "Anna_4 2"));
  // BuyDialoguePhoto carries the item's index, the analytics line its id. Content paid with money
  // is still reported as SpentHardResource, unlike upgrades, which are reported as
  // SpenSoftResource.
  EXPECT_THAT(messages.Lines(),
              ElementsAre("Wasted Crystals 5", "BuyDialoguePhoto 1", "Analytic SpentHardResource 5 Anna-Anna_2",
                          "Wasted Money 3", "BuyDialoguePhoto 3", "Analytic SpentHardResource 3 Anna-Anna_4"));
}

TEST_F(NpcControllerTest, OnlyABoughtClothCanBeWornAndThePreviousOneGoesBackToBought) {
  LoadSaves();
  controller.Equip("Anna", "Anna_cloth_1");  // Default: not bought
  controller.Equip("Anna", "Anna_cloth_0");  // Equipped already
  // Neither call changed anything: the first cloth is not owned, the second is worn already.
  EXPECT_THAT(Clothes("Anna"), ElementsAre("Anna_cloth_0 2", "Anna_cloth_1 0", "Anna_cloth_2 0"));
  EXPECT_EQ(UserStaticStorage::Current()->npcParamsValues.at("npc_params_Anna_").itemId, "Anna_cloth_0");

  // BuyCloth needs only the cloth's id and does not put it on: Anna_cloth_0 stays at 2 while the
  // other two go from 0 to 1.
  controller.BuyCloth("Anna_cloth_1");
  controller.BuyCloth("Anna_cloth_2");
  EXPECT_THAT(Clothes("Anna"), ElementsAre("Anna_cloth_0 2", "Anna_cloth_1 1", "Anna_cloth_2 1"));
  // Each change moves the single 2 and leaves a 1 behind: 2 1 1, then 1 2 1, then 1 1 2, and back
  // to 2 1 1. An outfit once owned never falls back to 0 here.
  controller.Equip("Anna", "Anna_cloth_1");
  EXPECT_THAT(Clothes("Anna"), ElementsAre("Anna_cloth_0 1", "Anna_cloth_1 2", "Anna_cloth_2 1"));
  controller.Equip("Anna", "Anna_cloth_2");
  EXPECT_THAT(Clothes("Anna"), ElementsAre("Anna_cloth_0 1", "Anna_cloth_1 1", "Anna_cloth_2 2"));
  controller.Equip("Anna", "Anna_cloth_0");  // the default outfit, back from Bought
  EXPECT_THAT(Clothes("Anna"), ElementsAre("Anna_cloth_0 2", "Anna_cloth_1 1", "Anna_cloth_2 1"));
  EXPECT_EQ(UserStaticStorage::Current()->npcParamsValues.at("npc_params_Anna_").itemId, "Anna_cloth_0");
  EXPECT_THAT(Clothes("Bella"), ElementsAre("Bella_cloth_0 2"));
}

TEST_F(NpcControllerTest, AGalleryRewardIsTakenOnce) {
  LoadSaves();
  // Index 2 lies within Anna's four items, so the pointer is not null and can be dereferenced at
  // once.
  const NpcContent& item = *controller.GetNpcContent("Anna", 2);
  EXPECT_FALSE(controller.IsGalleryContentRewardRecieved(item));
  // The result tells whether the reward had been taken before this call: false the first time,
  // which sets the flag and publishes the message, and true afterwards, when nothing more is sent.
  EXPECT_FALSE(controller.RecieveGalleryContentReward(item));
  EXPECT_TRUE(controller.IsGalleryContentRewardRecieved(item));
  EXPECT_TRUE(controller.RecieveGalleryContentReward(item));
  EXPECT_THAT(messages.Lines(), ElementsAre("ShowGalleryContent"));
  EXPECT_EQ(StoredInt("gallery_reward_content_Anna_3_"), 1);
}

TEST_F(NpcControllerTest, AnswersFromTheLoadedContent) {
  LoadSaves();
  EXPECT_EQ(controller.GetNpcContent("Anna").size(), 4u);
  ASSERT_NE(controller.GetNpcContent("Anna", 1), nullptr);
  EXPECT_EQ(controller.GetNpcContent("Anna", 1)->preview.path, "Art/Anna_2_preview.svg");
  const auto moving = controller.GetAnimatedNpcContent("Anna", "Anna_2");
  ASSERT_TRUE(moving);
  EXPECT_EQ(moving->content.path, "Art/Anna_2_moving.svg");
  // Anna_1 exists but is a still picture, so it has no animated content to give.
  EXPECT_EQ(controller.GetAnimatedNpcContent("Anna", "Anna_1"), std::nullopt);
  std::vector<std::string> groups;
  // These are the groups, not the single gifts: each id joins the character and the upgrade type,
  // and the status is 0 while nothing has been bought.
  for (const auto& entry : controller.GetCharacterUpgrades("Anna")) {
    groups.push_back(entry.Item->Id() + " " + std::to_string(entry.Status));
  }
  EXPECT_THAT(groups, ElementsAre("Anna_Beauty 0", "Anna_Flat 0", "Anna_Education 0"));
}

TEST_F(NpcControllerTest, CharacterNamesAreLocalisedByPositionAndId) {
  // Anna's name differs from her id here, so an answer that merely returned the id would fail. No
  // save is loaded: the names need only the cast and the table.
  Load({{"Characters.csv", "key;English\nAnna.CharacterName;Anna Rose\nBella.CharacterName;Bella\n"}});
  EXPECT_EQ(controller.GetLocalizeCharacterName(0), "Anna Rose");
  EXPECT_EQ(controller.GetLocalizeCharacterName(1), "Bella");
  EXPECT_EQ(controller.GetLocalizeCharacterName("Anna"), "Anna Rose");
}

// The whole state goes to the server as the save's text and comes back on the next start.
TEST_F(NpcControllerTest, TheStateReadsBackFromTheSavedRecord) {
  SetMoney(1000);
  SetCrystals(10);
  LoadSaves();
  // The order matters: this purchase, for 60, unlocks the free Anna_1, and the next, for 100,
  // brings Anna_2 to NeedToBuy. Only then can the 5 crystals open Anna_2, which gives the statuses
  // 2, 2, 0, 0 expected below.
  controller.BuyGroupUpgrade("Anna", UpgradeType::Flat, AnnaItem(UpgradeType::Flat, 1));
  controller.BuyGroupUpgrade("Anna", UpgradeType::Beauty, AnnaItem(UpgradeType::Beauty, 0));
  controller.BuyCharacterContent("Anna", 1);
  controller.BuyCloth("Anna_cloth_2");
  controller.Equip("Anna", "Anna_cloth_2");
  controller.RecieveGalleryContentReward(*controller.GetNpcContent("Anna", 0));
  // Taken before Replace, which puts another record in the place of this one.
  const std::string saved = ToJsonText(*UserStaticStorage::Current());

  // The next run: a new record until the server's copy is installed.
  UserStaticStorage::Replace();
  // A second controller with its own provider, so its answers cannot come from what the first one
  // keeps in memory.
  LoadedDataProvider nextLoaded{bus};
  NpcController next{bus, cast, userData, nextLoaded};
  for (const NpcSettings& character : cast) Hand(character);
  // Installed after the new controller is built but before LoadSaves. Loading first would fill the
  // empty record with defaults, and the saved state would not be what the controller starts from.
  UserStaticStorage::Replace(UserStorageFromJsonText(saved));
  LoadSaves();

  EXPECT_EQ(next.GetCurrentCharacterId(), "Anna");
  EXPECT_EQ(next.GetUpgradeElementStatus("Flat.Lamp"), 1);
  EXPECT_EQ(next.GetUpgradeElementStatus("Gift.Flowers"), 1);
  // Never bought in the first run, so the bought statuses above belong to their items and not to
  // the whole group.
  EXPECT_EQ(next.GetUpgradeElementStatus("Gift.Ring"), 0);
  EXPECT_EQ(next.GetCharacterBackground("Anna"), engine::Sprite{"Art/Room1.svg"});
  std::vector<int> statuses;
  for (const auto& entry : next.GetCharacterContent("Anna")) statuses.push_back(static_cast<int>(entry.Status));
  EXPECT_THAT(statuses, ElementsAre(2, 2, 0, 0));
  std::vector<int> clothes;
  for (const auto& entry : next.GetCharacterClothes("Anna")) clothes.push_back(static_cast<int>(entry.Status));
  // The default outfit went back to Bought when the third was put on, and the second was never
  // bought.
  EXPECT_THAT(clothes, ElementsAre(1, 0, 2));
  EXPECT_TRUE(next.IsGalleryContentRewardRecieved(*next.GetNpcContent("Anna", 0)));
  EXPECT_EQ(Amount(ResourceType::Crystals), 5);
  // The lamp and the flowers were paid with money. Anna_2 took 5 of the 10 crystals, and loading
  // again charged nothing.
  EXPECT_EQ(Amount(ResourceType::Money), 1000 - 60 - 100);
}

}  // namespace
