// The chat: every node reached, answered as the player answered it, from pooled views; photos
// opened and bought full size; the gift button while a gift is left.
#include "game/dialogue/ChatScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dialogue/DialogueMessages.h"
#include "tests/game/dialogue/DialogueFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;

// Opens and closes the chat screen by message and checks the node views it borrows from the
// dialogue provider's pool, along with photo buying and the buttons. The fixture loads the save
// before making the screen, since the provider has no dialogue until then. Gifts bought through
// the real character controller decide how many nodes the chat lists, and saved answers decide how
// they are marked. Tests change that progress while the chat is closed or before it first opens,
// then read the rebuilt list. Outgoing messages are compared in publish order.
class ChatScreenTest : public DialogueFixture {
 protected:
  ChatScreenTest() {
    LoadSaves();
    screen = &screens.Make<ChatScreen>(registry);
    screens.Start();
  }

  void Open() { bus.Publish(ChangeScreenMessage{ScreenId::Chat, true}); }
  void Close() { bus.Publish(ChangeScreenMessage{ScreenId::Chat, false}); }

  // Three gifts bought; node 0 answered right (0), node 1 wrong (2), node 2 never answered.
  void ReachThreeNodes() {
    // Each gift moves the current node on by one, from -1 to 2 here. A failed assertion leaves
    // only this helper, so the calling test would carry on.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(BuyGift());
    Provider().SavePlayerAnswer(kMia, 0, 0);
    Provider().SavePlayerAnswer(kMia, 1, 2);
  }

  // Scrolls the list so that node `index` starts at the top.
  void ScrollTo(int index) {
    // The normalized position runs from 1 at the top to 0 at the bottom, so an offset of zero
    // gives 1 and an offset equal to the range gives 0. The content must be taller than the
    // window, because the range is the divisor.
    const float range = screen->scrollRect.Content().Size().y - screen->scrollRect.Size().y;
    const float offset = static_cast<float>(index) * (DialogueContentView::Height + ChatScreen::ViewGap);
    screen->scrollRect.SetVerticalNormalizedPosition(1 - offset / range);
  }

  // Each answer of a view: "<text> <mark>" with mark right, wrong or "-" (not chosen).
  static std::vector<std::string> Answers(const DialogueContentView& view) {
    std::vector<std::string> answers;
    for (const auto& answer : view.playerAnswersViews) {
      // The two marks are read from different properties: a wrong choice changes the sprite, a
      // right one the colour.
      const bool wrong = answer->image.sprite == answer->wrongButtonSprite;
      const bool right = answer->image.color == DialoguePlayerAnswerView::CorrectColor;
      answers.push_back(answer->text.text + (right ? " right" : wrong ? " wrong" : " -"));
    }
    return answers;
  }

  ScreenTemplates screens;
  ChatScreen* screen = nullptr;
};

TEST_F(ChatScreenTest, ShowsEveryReachedNodeAnsweredWithTheChoiceMarked) {
  ReachThreeNodes();
  Open();

  ASSERT_EQ(screen->dialogueContentViews.size(), 3u);
  const auto& views = screen->dialogueContentViews;
  EXPECT_EQ(views[0]->rectTransform.name, "DialogueContentView_0");
  EXPECT_EQ(views[2]->rectTransform.name, "DialogueContentView_2");
  // A smaller y is higher in the list, so the earliest node comes first.
  EXPECT_LT(views[0]->rectTransform.anchoredPosition.y, views[1]->rectTransform.anchoredPosition.y);
  EXPECT_EQ(views[1]->girlAnswerView.text.DisplayedText(), "EN line 1");
  EXPECT_THAT(Answers(*views[0]), ElementsAre("EN answer 0.0 right", "EN answer 0.1 -", "EN answer 0.2 -"));
  EXPECT_THAT(Answers(*views[1]), ElementsAre("EN answer 1.0 -", "EN answer 1.1 -", "EN answer 1.2 wrong"));
  // Closed before the tap: an absent answer reads 0, which was not node 2's right one.
  EXPECT_THAT(Answers(*views[2]), ElementsAre("EN answer 2.0 wrong", "EN answer 2.1 -", "EN answer 2.2 -"));
  EXPECT_EQ(views[0]->girlPhotoAnswerView.text.text, "EN reply 0.0");
  EXPECT_EQ(views[1]->girlPhotoAnswerView.text.text, "EN reply 1.2");
  EXPECT_EQ(views[2]->girlPhotoAnswerView.text.text, "EN reply 2.0");
  // Node 0's photo is free and opens with its gift. The next two cost crystals and stay blurred
  // until bought.
  EXPECT_FALSE(views[0]->girlPhotoAnswerView.IsBlurred());
  EXPECT_TRUE(views[1]->girlPhotoAnswerView.IsBlurred());
  EXPECT_TRUE(views[2]->girlPhotoAnswerView.IsBlurred());
  EXPECT_FALSE(views[0]->animationPlayerItem.IsShown());
  EXPECT_EQ(screen->scrollRect.NormalizedPosition().y, 1) << "the list opens at the top";
  EXPECT_EQ(screen->tittleCharacterNameText.text, "Mia");

  Tap(canvas, "Chat//DialogueContentView_0//playerAnswersViews_1");
  EXPECT_EQ(Provider().GetPlayerSavedAnswerId(kMia, 0), 0) << "a replayed node takes no new answer";
}

TEST_F(ChatScreenTest, ShowsNothingBeforeTheFirstGift) {
  Open();
  EXPECT_TRUE(screen->dialogueContentViews.empty());
  // No view was even created, so an empty chat costs the pool nothing.
  EXPECT_EQ(Provider().CreatedViewsCount(), 0u);
}

TEST_F(ChatScreenTest, HidingAndShowingAgainReusesThePooledViews) {
  ReachThreeNodes();
  Open();
  // A copy of the pointers, because closing empties the screen's own list.
  const std::vector<DialogueContentView*> first = screen->dialogueContentViews;
  Close();
  EXPECT_TRUE(screen->dialogueContentViews.empty());
  EXPECT_EQ(screen->scrollRect.Content().ChildCount(), 0u) << "the views went back to the pool";

  ASSERT_TRUE(BuyGift());
  Open();
  ASSERT_EQ(screen->dialogueContentViews.size(), 4u);
  EXPECT_EQ(Provider().CreatedViewsCount(), 4u) << "three reused, one new";
  // The pool is a queue, so the same view returns to the same place only if closing hands the
  // views back from first to last.
  EXPECT_EQ(screen->dialogueContentViews[0], first[0]);
  EXPECT_EQ(screen->dialogueContentViews[2], first[2]);
  EXPECT_EQ(screen->dialogueContentViews[3]->rectTransform.name, "DialogueContentView_3");

  Open();  // shown again without a hide: rebuilt, not stacked
  EXPECT_EQ(screen->dialogueContentViews.size(), 4u);
  EXPECT_EQ(Provider().CreatedViewsCount(), 4u);
}

TEST_F(ChatScreenTest, APhotoBoughtFullSizeLosesItsBlurThereAndInTheList) {
  ReachThreeNodes();
  Open();
  // Brings node 1 to the top of the window so that its photo button can be tapped.
  ScrollTo(1);
  Tap(canvas, "Chat//DialogueContentView_1//photoButton");
  EXPECT_EQ(screen->currentNodeIndex, 1);
  EXPECT_TRUE(screen->bigPhoto.photoInterface.active);
  EXPECT_TRUE(screen->bigPhoto.buyContent.active);
  EXPECT_EQ(screen->bigPhoto.bigPhotoGirlText.text, "EN reply 1.2");
  EXPECT_TRUE(screen->bigPhoto.fullSizeContainer.Find("blurOverlay")->active);

  Tap(canvas, "Chat//buyContentButton");
  EXPECT_EQ(StatusOf(1), GalleryContentStatus::Open);
  // The photo costs 5 of the 10 crystals the save starts with.
  EXPECT_EQ(Crystals(), 5);
  EXPECT_FALSE(screen->bigPhoto.fullSizeContainer.Find("blurOverlay")->active);
  EXPECT_FALSE(screen->bigPhoto.buyContent.active);
  EXPECT_FALSE(screen->dialogueContentViews[1]->girlPhotoAnswerView.IsBlurred());
  EXPECT_TRUE(screen->dialogueContentViews[2]->girlPhotoAnswerView.IsBlurred()) << "only that node's photo";

  Tap(canvas, "Chat//backButtonInBigPhoto");
  EXPECT_FALSE(screen->bigPhoto.photoInterface.active);
  // Reopening fills the views again, so the photo must come out clear from its saved status and
  // not from what the view last showed.
  Close();
  Open();
  EXPECT_FALSE(screen->dialogueContentViews[1]->girlPhotoAnswerView.IsBlurred()) << "and so it stays";
}

TEST_F(ChatScreenTest, IgnoresFullSizeRequestsOfTheDialogue) {
  ReachThreeNodes();
  Open();
  // The chat and the dialogue share this message; the parent type tells whose photo is meant. Node
  // 1 is reached, so the type is the only reason to ignore it.
  bus.Publish(ShowDialogueBigPhoto{.nodeId = 1, .girlText = "", .parentType = DialogueContentViewParentType::Dialogue});
  EXPECT_FALSE(screen->bigPhoto.photoInterface.active);
}

TEST_F(ChatScreenTest, TheGiftButtonWorksOnlyWhileAGiftIsLeft) {
  // There are four gifts in all: three leave one to buy, and the fourth, bought below, uses them
  // up.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(BuyGift());
  Open();
  EXPECT_TRUE(screen->giftButton.interactable);
  Close();
  ASSERT_TRUE(BuyGift());
  Open();
  EXPECT_FALSE(screen->giftButton.interactable);
  // Looks ten units in from the button's corner: a disabled button must not be found there by a
  // tap either.
  EXPECT_EQ(engine::ButtonAt(canvas, {screen->giftButton.WorldRect().x + 10, screen->giftButton.WorldRect().y + 10}),
            nullptr);
}

struct GiftCase {
  const char* name;
  OrientationType orientation;
  std::vector<std::string> sent;
};

class ChatGiftButtonTest : public ChatScreenTest, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(ChatGiftButtonTest, LeadsToTheUpgradesForTheOrientation) {
  // Changes the shared settings object before the chat opens, so the screen works from the new
  // orientation.
  registry.Resolve<GameSettings>().orientationType = GetParam().orientation;
  Open();
  // Drops what opening the chat recorded, leaving only the messages of the tap.
  sent.clear();
  Tap(canvas, "Chat//giftButton");
  EXPECT_EQ(sent, GetParam().sent);
  EXPECT_TRUE(screen->dialogueContentViews.empty());
}

// In portrait the chat opens Main and then sends the upgrade click; in landscape it opens the
// Upgrades screen directly and no click is sent. Both close the chat first.
INSTANTIATE_TEST_SUITE_P(Orientations, ChatGiftButtonTest,
                         ::testing::Values(GiftCase{"Vertical", OrientationType::Vertical,
                                                    {"Screen Chat off", "Screen Main on", "UpgradeClick"}},
                                           GiftCase{"Horizontal", OrientationType::Horizontal,
                                                    {"Screen Chat off", "Screen Upgrades on"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatScreenTest, TheBackButtonReturnsToTheMainScreen) {
  Open();
  sent.clear();
  Tap(canvas, "Chat//backButton");
  EXPECT_THAT(sent, ElementsAre("Screen Chat off", "Screen Main on", "EnableMainUI", "ShowOffers"));
}

}  // namespace
