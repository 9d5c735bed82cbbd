// The dialogue screen after a purchase, on the manual clock and tapped through hit testing: the
// staged node, the one answer the player may pick, the reply's photo and its purchase, the way out.
#include "game/dialogue/DialogueScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/HitTest.h"
#include "game/dialogue/DialogueMessages.h"
#include "game/screens/TransformsRegistry.h"
#include "game/tutorial/TutorialTargets.h"
#include "tests/game/dialogue/DialogueFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;

// From the show: the panel's slide, the line's fade and typing, three answers flying in.
constexpr double kSlide = DialogueScreen::FirstMoveDuration + DialogueScreen::SecondMoveDuration;
constexpr double kStaging = kSlide + DialogueContentView::LineFadeDuration + DialogueContentView::TypingDuration +
                            3 * DialogueContentView::AnswerFlightDuration;
constexpr double kStep = 0.05;  // a little past a moment, a few frames

class DialogueScreenTest : public DialogueFixture {
 protected:
  DialogueScreenTest() {
    LoadSaves();
    screen = &screens.Make<DialogueScreen>(registry);
    screens.Start();
  }

  void Open() { bus.Publish(ChangeScreenMessage{ScreenId::Dialogue, true}); }

  // A purchase, the screen shown and played up to the player's turn.
  void PlayNextNode() {
    ASSERT_TRUE(BuyGift());
    Open();
    loop.Advance(kStaging + kStep);
  }

  // Picks an answer and waits for the photo.
  void AnswerAndSeePhoto(int answer) {
    Tap(canvas, "Dialogue//playerAnswersViews_" + std::to_string(answer));
    loop.Advance(DialogueContentView::PhotoDelay + kStep);
  }

  DialogueContentView& View() { return *screen->NodeView(); }
  // What a tap on answer `i` would press: nothing while the screen holds the player's taps.
  engine::Button* ButtonOverAnswer(std::size_t i) {
    const engine::Rect rect = Answer(i).button.WorldRect();
    return engine::ButtonAt(canvas, {rect.x + rect.w / 2, rect.y + rect.h / 2});
  }
  DialoguePlayerAnswerView& Answer(std::size_t i) { return *View().playerAnswersViews.at(i); }
  engine::Node* BigPhotoPicture() { return screen->bigPhoto.fullSizeContainer.ChildCount() ? &screen->bigPhoto.fullSizeContainer.Child(0) : nullptr; }
  bool BigPhotoBlurred() { return screen->bigPhoto.fullSizeContainer.Find("blurOverlay") && screen->bigPhoto.fullSizeContainer.Find("blurOverlay")->active; }

  // The full-size view plays the video's loop, "sway" (2 s, x 0 -> 30 -> 0), and keeps playing it.
  void ExpectVideoLoops() {
    auto* video = dynamic_cast<engine::SkeletonAnimation*>(BigPhotoPicture());
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->name, "animatedContent");
    EXPECT_EQ(video->SkinSprite().path, "Art/Mia_3.svg");
    const engine::TrackEntry entry = video->Current(0);
    EXPECT_EQ(entry.AnimationName(), "sway");
    EXPECT_TRUE(entry.Loop());
    const engine::SkeletonPose start = video->Pose();
    loop.Advance(2.5);  // one loop and a quarter
    EXPECT_TRUE(entry.IsComplete());
    EXPECT_FALSE(entry.IsEnded()) << "still playing after a loop";
    EXPECT_NEAR(entry.TrackTime(), 0.5, kStep);
    EXPECT_NE(video->Pose(), start);
    EXPECT_GT(video->Pose().x, 10) << "a quarter into the sway";
  }

  ScreenTemplates screens;
  DialogueScreen* screen = nullptr;
};

TEST_F(DialogueScreenTest, StagesTheNodeAndLetsThePlayerInOnceTheAnswersHaveArrived) {
  ASSERT_TRUE(BuyGift());
  Open();
  EXPECT_TRUE(screen->blockScreen.active);
  EXPECT_FALSE(screen->bigContinueButton.active);
  EXPECT_FALSE(screen->smallContinueButton.active);
  EXPECT_FALSE(View().girlAnswerView.IsShown());
  EXPECT_EQ(screen->dialogueInterface.anchoredPosition, screen->animationPoint1.anchoredPosition);
  EXPECT_EQ(screen->tittleCharacterNameText.text, "Mia");
  EXPECT_EQ(screen->characterIcon.sprite.path, "Art/Mia_icon.svg");

  loop.Advance(kSlide + kStep);
  EXPECT_EQ(screen->dialogueInterface.anchoredPosition, screen->animationPoint3.anchoredPosition);
  EXPECT_TRUE(View().girlAnswerView.IsShown());
  EXPECT_EQ(View().girlAnswerView.text.DisplayedText(), "") << "the bubble fades in first";
  EXPECT_LT(View().girlAnswerView.image.color.a, 1);

  loop.Advance(DialogueContentView::LineFadeDuration + DialogueContentView::TypingDuration / 2);
  const std::string typed = View().girlAnswerView.text.DisplayedText();
  EXPECT_FALSE(typed.empty());
  EXPECT_LT(typed.size(), std::string("EN line 0").size());
  EXPECT_TRUE(std::string("EN line 0").starts_with(typed));

  loop.Advance(DialogueContentView::TypingDuration / 2);
  EXPECT_EQ(View().girlAnswerView.text.DisplayedText(), "EN line 0");
  EXPECT_FALSE(Answer(0).IsShown());

  loop.Advance(DialogueContentView::AnswerFlightDuration);
  EXPECT_TRUE(Answer(0).IsShown());
  EXPECT_EQ(Answer(0).text.text, "EN answer 0.0");
  EXPECT_FALSE(Answer(1).IsShown());
  EXPECT_TRUE(screen->blockScreen.active);
  EXPECT_EQ(ButtonOverAnswer(0), nullptr) << "an answer that has arrived waits for the others";
  EXPECT_THAT(sent, ElementsAre("Screen Dialogue on"));

  loop.Advance(2 * DialogueContentView::AnswerFlightDuration);
  EXPECT_TRUE(Answer(2).IsShown());
  EXPECT_EQ(Answer(2).text.text, "EN answer 0.2");
  EXPECT_FALSE(View().animationPlayerItem.IsShown());
  EXPECT_FALSE(screen->blockScreen.active);
  EXPECT_EQ(ButtonOverAnswer(0), &Answer(0).button);
  EXPECT_FALSE(View().girlPhotoAnswerView.IsShown()) << "the photo waits for the answer";
  EXPECT_THAT(sent, ElementsAre("Screen Dialogue on", "TutorialStart DialogueScreen"));
}

TEST_F(DialogueScreenTest, TheTutorialStepStartsOnlyUntilItIsDone) {
  registry.Resolve<TutorialProvider>().CompleteTutorial(TutorialType::DialogueScreen);
  PlayNextNode();
  EXPECT_THAT(sent, ElementsAre("Screen Dialogue on"));
}

TEST_F(DialogueScreenTest, OneTapChoosesTheAnswerAndTheContinueButtonsComeTwoAndAHalfSecondsLater) {
  PlayNextNode();
  Tap(canvas, "Dialogue//playerAnswersViews_1");  // node 0's right answer is 0
  EXPECT_EQ(StoredInt("_Mia_0_"), 1);
  EXPECT_EQ(Answer(1).image.sprite, Answer(1).wrongButtonSprite);
  EXPECT_EQ(Answer(1).image.color, DialoguePlayerAnswerView::DefaultColor);

  Tap(canvas, "Dialogue//playerAnswersViews_0");
  EXPECT_EQ(StoredInt("_Mia_0_"), 1) << "a second tap does nothing";
  EXPECT_EQ(Answer(0).image.sprite, Answer(0).correctButtonSprite);
  EXPECT_EQ(Answer(0).image.color, DialoguePlayerAnswerView::DefaultColor);

  loop.Advance(DialogueContentView::PhotoDelay - kStep);
  EXPECT_FALSE(View().girlPhotoAnswerView.IsShown());
  loop.Advance(2 * kStep);
  EXPECT_TRUE(View().girlPhotoAnswerView.IsShown());
  EXPECT_EQ(View().girlPhotoAnswerView.text.text, "EN reply 0.1");
  EXPECT_EQ(View().girlPhotoAnswerView.photo.sprite.path, "Art/Mia_1_preview.svg");
  EXPECT_EQ(screen->scrollRect.NormalizedPosition().y, 0) << "scrolled down to the photo";
  EXPECT_TRUE(screen->scrollRect.vertical);

  loop.Advance(DialogueContentView::ContinueButtonsDelay - 3 * kStep);
  EXPECT_FALSE(screen->bigContinueButton.active);
  loop.Advance(2 * kStep);
  EXPECT_TRUE(screen->bigContinueButton.active);
  EXPECT_TRUE(screen->smallContinueButton.active);

  sent.clear();
  Tap(canvas, "Dialogue//bigContinueButton");
  EXPECT_THAT(sent, ElementsAre("Screen Dialogue off", "Screen Main on", "EnableMainUI", "ShowOffers"));
  EXPECT_FALSE(screen->content.active);
}

TEST_F(DialogueScreenTest, TheRightAnswerTurnsGreen) {
  PlayNextNode();
  Tap(canvas, "Dialogue//playerAnswersViews_0");
  EXPECT_EQ(Answer(0).image.color, DialoguePlayerAnswerView::CorrectColor);
  EXPECT_EQ(Answer(0).image.sprite, Answer(0).correctButtonSprite);
  EXPECT_EQ(StoredInt("_Mia_0_"), 0);
}

TEST_F(DialogueScreenTest, ShowingAgainReplaysTheNodeAndTheNextTapOverwritesTheAnswer) {
  PlayNextNode();
  AnswerAndSeePhoto(1);
  loop.Advance(DialogueContentView::ContinueButtonsDelay);
  Tap(canvas, "Dialogue//smallContinueButton");

  Open();
  EXPECT_TRUE(screen->blockScreen.active);
  EXPECT_FALSE(screen->bigContinueButton.active);
  EXPECT_FALSE(Answer(1).IsShown());
  EXPECT_FALSE(View().girlPhotoAnswerView.IsShown());
  loop.Advance(kStaging + kStep);
  EXPECT_EQ(View().girlAnswerView.text.DisplayedText(), "EN line 0");
  EXPECT_EQ(Answer(1).image.sprite, Answer(1).correctButtonSprite) << "the look starts afresh";
  Tap(canvas, "Dialogue//playerAnswersViews_2");
  EXPECT_EQ(StoredInt("_Mia_0_"), 2);
}

TEST_F(DialogueScreenTest, APhotoBoughtFullSizeLosesItsBlurThereAndInTheNode) {
  ASSERT_TRUE(BuyGift());
  PlayNextNode();  // node 1: Mia_2, 5 crystals
  AnswerAndSeePhoto(1);
  EXPECT_TRUE(View().girlPhotoAnswerView.IsBlurred());

  Tap(canvas, "Dialogue//girlPhotoAnswerView/photoButton");
  EXPECT_TRUE(screen->bigPhoto.photoInterface.active);
  EXPECT_TRUE(screen->bigPhoto.fullSizeContentBackground.active);
  EXPECT_EQ(BigPhotoPicture()->name, "content");
  EXPECT_EQ(static_cast<engine::Image*>(BigPhotoPicture())->sprite.path, "Art/Mia_2.svg");
  EXPECT_TRUE(BigPhotoBlurred());
  EXPECT_TRUE(screen->bigPhoto.buyContent.active);
  EXPECT_TRUE(screen->bigPhoto.crystalsWidget.active);
  EXPECT_EQ(screen->bigPhoto.costPhotoText.text, "5");
  EXPECT_EQ(screen->bigPhoto.crystalsText.text, "10");
  EXPECT_EQ(screen->bigPhoto.bigPhotoGirlText.text, "EN reply 1.1");

  Tap(canvas, "Dialogue//buyContentButton");
  EXPECT_EQ(Crystals(), 5);
  EXPECT_EQ(StatusOf(1), GalleryContentStatus::Open);
  EXPECT_FALSE(BigPhotoBlurred());
  EXPECT_FALSE(screen->bigPhoto.buyContent.active);
  EXPECT_FALSE(screen->bigPhoto.crystalsWidget.active);
  EXPECT_EQ(screen->bigPhoto.crystalsText.text, "5");
  EXPECT_FALSE(View().girlPhotoAnswerView.IsBlurred());

  Tap(canvas, "Dialogue//backButtonInBigPhoto");
  EXPECT_FALSE(screen->bigPhoto.photoInterface.active);
  EXPECT_FALSE(screen->bigPhoto.fullSizeContentBackground.active);
}

TEST_F(DialogueScreenTest, WithTooFewCrystalsTheBankOpensAndTheBlurStays) {
  ASSERT_TRUE(BuyGift());
  PlayNextNode();
  AnswerAndSeePhoto(0);
  SetCrystals(2);
  Tap(canvas, "Dialogue//girlPhotoAnswerView/photoButton");
  sent.clear();
  Tap(canvas, "Dialogue//buyContentButton");

  EXPECT_THAT(sent, ElementsAre("ShowBankOffers Crystals", "Screen Bank on"));
  EXPECT_EQ(StatusOf(1), GalleryContentStatus::NeedToBuy);
  EXPECT_TRUE(BigPhotoBlurred());
  EXPECT_TRUE(screen->bigPhoto.buyContent.active);
  EXPECT_TRUE(screen->bigPhoto.photoInterface.active);
  EXPECT_TRUE(View().girlPhotoAnswerView.IsBlurred());
}

TEST_F(DialogueScreenTest, AFreePhotoShowsWithoutBlurOrBuyPanel) {
  PlayNextNode();  // node 0: Mia_1, free
  AnswerAndSeePhoto(0);
  EXPECT_FALSE(View().girlPhotoAnswerView.IsBlurred());
  Tap(canvas, "Dialogue//girlPhotoAnswerView/photoButton");
  EXPECT_TRUE(screen->bigPhoto.photoInterface.active);
  EXPECT_FALSE(BigPhotoBlurred());
  EXPECT_FALSE(screen->bigPhoto.buyContent.active);
  EXPECT_FALSE(screen->bigPhoto.crystalsWidget.active);
}

TEST_F(DialogueScreenTest, AVideoMovesFullSizeOnlyOnceItIsOpen) {
  ASSERT_TRUE(BuyGift());
  ASSERT_TRUE(BuyGift());
  PlayNextNode();  // node 2: Mia_3, a video for 4 crystals
  AnswerAndSeePhoto(2);
  Tap(canvas, "Dialogue//girlPhotoAnswerView/photoButton");
  EXPECT_EQ(BigPhotoPicture()->name, "content");

  Tap(canvas, "Dialogue//buyContentButton");
  ASSERT_EQ(screen->bigPhoto.fullSizeContainer.ChildCount(), 1u);
  ExpectVideoLoops();

  Tap(canvas, "Dialogue//backButtonInBigPhoto");
  Tap(canvas, "Dialogue//girlPhotoAnswerView/photoButton");
  ExpectVideoLoops();  // an open video moves at once
}

TEST_F(DialogueScreenTest, IgnoresFullSizeRequestsOfTheChat) {
  PlayNextNode();
  bus.Publish(ShowDialogueBigPhoto{.nodeId = 0, .girlText = "from the chat", .parentType = DialogueContentViewParentType::Chat});
  EXPECT_FALSE(screen->bigPhoto.photoInterface.active);
  bus.Publish(ShowDialogueBigPhoto{.nodeId = 0, .girlText = "here", .parentType = DialogueContentViewParentType::Dialogue});
  EXPECT_TRUE(screen->bigPhoto.photoInterface.active);
}

TEST_F(DialogueScreenTest, RegistersItsAnswersForTheTutorial) {
  EXPECT_EQ(TransformsRegistry::Get(TutorialTargets::DialogueAnswers), &View().playerAnswers);
}

}  // namespace
