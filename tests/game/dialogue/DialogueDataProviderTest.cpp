// The dialogue's progress and text: one node per upgrade bought, the answers kept in the save,
// the dialogue of the current language, and the pool of node views.
#include "game/dialogue/DialogueDataProvider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/characters/CharacterMessages.h"
#include "game/dialogue/DialogueContentView.h"
#include "tests/game/dialogue/DialogueFixture.h"

namespace {

// Exercises the dialogue provider with real gift purchases, direct calls and language changes.
// Loading the save brings in the dialogue text, and each purchase then advances a stored counter
// from which the current node follows. Progress and answers are kept apart from the text, so they
// outlast a change of language or a dialogue that can't be read. The pool tests borrow and return
// views without loading a save.
class DialogueDataProviderTest : public DialogueFixture {
 protected:
  std::vector<std::string> unlocked;
  // Declared after the vector it fills, so the handler is gone before the vector is.
  engine::Subscription watch =
      bus.Subscribe<UnlockContent>([this](const UnlockContent& m) { unlocked.push_back(m.NpcId); });
};

TEST_F(DialogueDataProviderTest, EachPurchaseAdvancesOneNodeAndUnlocksTheNextContentItem) {
  LoadSaves();
  // A fresh save has no purchase, which is node -1 and a null node; callers must check for null
  // before reading text.
  EXPECT_EQ(Provider().GetCurrentNode(), -1);
  EXPECT_EQ(Provider().GetCurrentNodeData(), nullptr);

  // One row per purchase, one column per content item. The free first item opens at once, while
  // the two with a price become available to buy and wait.
  const std::vector<GalleryContentStatus> after[] = {
      {GalleryContentStatus::Open, GalleryContentStatus::Close, GalleryContentStatus::Close},
      {GalleryContentStatus::Open, GalleryContentStatus::NeedToBuy, GalleryContentStatus::Close},
      {GalleryContentStatus::Open, GalleryContentStatus::NeedToBuy, GalleryContentStatus::NeedToBuy},
  };
  for (int purchase = 0; purchase < 3; ++purchase) {
    SCOPED_TRACE(purchase);
    ASSERT_TRUE(BuyGift());
    // All inside the purchase: the counter, then the unlock of the dialogue's character.
    EXPECT_EQ(Provider().GetCurrentNode(), purchase);
    ASSERT_NE(Provider().GetCurrentNodeData(), nullptr);
    EXPECT_EQ(Provider().GetCurrentNodeData()->girlText, "EN line " + std::to_string(purchase));
    for (int item = 0; item < 3; ++item) EXPECT_EQ(StatusOf(item), after[purchase][static_cast<std::size_t>(item)]);
  }
  EXPECT_THAT(unlocked, ::testing::ElementsAre("Mia", "Mia", "Mia"));
  // The save holds the number of purchases, and the current node is one less: 3 stored means node
  // 2.
  EXPECT_EQ(StoredInt("_current_node_Mia_"), 3);
}

TEST_F(DialogueDataProviderTest, KeepsTheChosenAnswerPerCharacterAndNode) {
  LoadSaves();
  // Taken after loading, so that only the writes of the answer are counted. One answer asks for
  // exactly one.
  const int before = storageRequests;
  Provider().SavePlayerAnswer(kMia, 4, 1);

  EXPECT_EQ(StoredInt("_Mia_4_"), 1);
  EXPECT_EQ(storageRequests, before + 1);
  EXPECT_EQ(Provider().GetPlayerSavedAnswerId(kMia, 4), 1);
  // A node never answered reads 0, the same as its first answer being chosen, so the value alone
  // can't tell the two apart.
  EXPECT_EQ(Provider().GetPlayerSavedAnswerId(kMia, 3), 0);
  EXPECT_EQ(Provider().GetPlayerSavedAnswerId("Zoe", 4), 0);
  Provider().SavePlayerAnswer(kMia, 4, 2);
  EXPECT_EQ(Provider().GetPlayerSavedAnswerId(kMia, 4), 2);
}

TEST_F(DialogueDataProviderTest, AnswerFlagsComeByNodeIndex) {
  const auto& flags = Provider().GetPlayerAnswerFlagData(1);
  ASSERT_EQ(flags.size(), 3u);
  EXPECT_FALSE(flags[0].isValue);
  EXPECT_TRUE(flags[1].isValue);
  // Nodes run from 0 to 3; an index past either end gives an empty list and does not fail.
  EXPECT_TRUE(Provider().GetPlayerAnswerFlagData(4).empty());
  EXPECT_TRUE(Provider().GetPlayerAnswerFlagData(-1).empty());
}

TEST_F(DialogueDataProviderTest, LoadsTheDialogueOfTheLanguageAndReloadsOnEveryChange) {
  EXPECT_FALSE(Provider().GetDialogueData().has_value()) << "nothing before the save is in";
  LoadSaves();
  ASSERT_TRUE(Provider().GetDialogueData().has_value());
  EXPECT_TRUE(log.Contains("GetLang: English"));
  ASSERT_TRUE(BuyGift());
  ASSERT_TRUE(BuyGift());
  Provider().SavePlayerAnswer(kMia, 1, 2);

  // Two gifts put the current node at 1. After the reload the same node has the new language's
  // text, with the counter and the answer untouched.
  LocalizationProvider::SetLanguage(GameLanguage::Russian);
  EXPECT_TRUE(log.Contains("GetLang: Russian"));
  ASSERT_NE(Provider().GetCurrentNodeData(), nullptr);
  EXPECT_EQ(Provider().GetCurrentNodeData()->girlText, "RU line 1");
  EXPECT_EQ(Provider().GetCurrentNode(), 1);
  EXPECT_EQ(Provider().GetPlayerSavedAnswerId(kMia, 1), 2);

  // A language without a dialogue file keeps the one loaded.
  LocalizationProvider::SetLanguage(GameLanguage::German);
  // The load is logged only when a file is found, so a missing line shows that nothing was read
  // and the earlier text stayed.
  EXPECT_FALSE(log.Contains("GetLang: German"));
  EXPECT_EQ(Provider().GetCurrentNodeData()->girlText, "RU line 1");
}

TEST_F(DialogueDataProviderTest, ADialogueThatDoesNotReadLeavesNoneAndPurchasesStillUnlock) {
  // The node's id is not a number, which makes the whole file unreadable. It is replaced before
  // the save loads, as that is when the text is read.
  registry.Resolve<LocalizationSO>().translate[0].text = "<Dialogue npcId=\"Mia\"><node node_ID=\"x\"/></Dialogue>";
  LoadSaves();
  EXPECT_FALSE(Provider().GetDialogueData().has_value());
  EXPECT_TRUE(log.Contains("Dialogue/English.xml"));

  ASSERT_TRUE(BuyGift());
  EXPECT_EQ(Provider().GetCurrentNode(), 0);
  // The node number is valid and its data is still null, so a number of 0 or more does not promise
  // text.
  EXPECT_EQ(Provider().GetCurrentNodeData(), nullptr);
  EXPECT_EQ(StatusOf(0), GalleryContentStatus::Open);
}

TEST_F(DialogueDataProviderTest, LendsViewsFromAQueueAndMakesOneOnlyWhenNoneIsIdle) {
  engine::Node& list = canvas.AddChild("list");
  DialogueContentView& first = Provider().GetDialogueContentView(list);
  DialogueContentView& second = Provider().GetDialogueContentView(list);
  EXPECT_NE(&first, &second);
  EXPECT_EQ(Provider().CreatedViewsCount(), 2u);
  EXPECT_EQ(first.rectTransform.Parent(), &list);
  EXPECT_TRUE(first.rectTransform.ActiveInHierarchy());

  // Changed on purpose, to prove below that a view lent again has its scale reset.
  first.rectTransform.scale = 0.5f;
  Provider().ReturnObject(first);
  EXPECT_FALSE(first.rectTransform.active);
  EXPECT_EQ(list.ChildCount(), 1u) << "an idle view waits off the list";
  Provider().ReturnObject(second);

  engine::Node& other = canvas.AddChild("other");
  // The first view was returned first. A stack would hand out the second one here.
  EXPECT_EQ(&Provider().GetDialogueContentView(other), &first) << "the longest idle goes first";
  EXPECT_EQ(&Provider().GetDialogueContentView(other), &second);
  EXPECT_EQ(Provider().CreatedViewsCount(), 2u);
  EXPECT_EQ(first.rectTransform.Parent(), &other);
  EXPECT_EQ(first.rectTransform.scale, 1);
  EXPECT_TRUE(first.rectTransform.active);
}

TEST_F(DialogueDataProviderTest, OrientationComesFromTheGameSettings) {
  EXPECT_TRUE(Provider().IsVerticalOrientation());
  // The provider already exists when the setting changes, so the answer must be read from the
  // settings on each call and not kept from construction.
  registry.Resolve<GameSettings>().orientationType = OrientationType::Horizontal;
  EXPECT_FALSE(Provider().IsVerticalOrientation());
}

}  // namespace
