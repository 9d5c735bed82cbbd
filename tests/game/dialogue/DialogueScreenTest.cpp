// The dialogue screen after a purchase, on the manual clock and tapped through hit testing: the
// staged node, the one answer the player may pick, the reply's photo and its purchase, the way out.
// The staging's times are written out in one table, each checked just before and just after.
#include "game/dialogue/DialogueScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/HitTest.h"
#include "game/dialogue/DialogueMessages.h"
#include "game/screens/TransformsRegistry.h"
#include "game/tutorial/TutorialTargets.h"
#include "tests/game/dialogue/DialogueFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;

// Plays a dialogue screen from its opening to the way out and compares what can be seen with the
// expected words, sprites and sent messages. A table of staged moments holds the timing: Staged
// finds a row by name, and Reach turns it into a clock target counted from the last Open or
// TapAnswer, which therefore has to come first. One parameterised test checks every row on both
// sides of its moment. The other tests use the same rows as waypoints, so a changed duration is
// edited in the table alone.
constexpr double kStep = 0.05;  // a little before or past a moment, a few frames

// What starts the clock of a staged moment: the screen's show, or the player's tap on an answer.
enum class From { Show, Answer };

// Declared ahead because StagedTime's observer takes a reference to the fixture, while the fixture
// in turn looks up StagedTime rows.
class DialogueScreenTest;

// One moment of the staging: `observe` sees `before` just ahead of it and `after` just past it.
struct StagedTime {
  // Serves both as the key for Staged and as the suffix of the generated test name, so it must be
  // unique and hold only letters, digits and underscores.
  const char* name;
  From from;
  double at;  // seconds since `from`
  // A plain function pointer, which is why the observers are static members that receive the
  // fixture. The returned words are compared exactly with `before` and `after`.
  std::string (*observe)(DialogueScreenTest&);
  const char* before;
  const char* after;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row as "PanelTurns at
// 0.6 s" instead of as raw bytes.
void PrintTo(const StagedTime& moment, std::ostream* out) { *out << moment.name << " at " << moment.at << " s"; }

// Reach needs this inside the class, but the table can be defined only after the class, since its
// rows point at the class's static members.
const StagedTime& Staged(std::string_view name);

// Names the shown items of a list, in order: "big small", "0 1".
std::string Shown(std::initializer_list<std::pair<std::string, bool>> items) {
  std::string shown;
  for (const auto& [name, visible] : items) {
    // The space goes in only once something has been written, so hidden items leave no gap: with 0
    // and 2 visible the result is "0 2", and with none visible it is the empty string that some
    // rows expect.
    if (visible) shown += (shown.empty() ? "" : " ") + name;
  }
  return shown;
}

// The observers are public because the table takes their addresses from outside the class;
// everything else is for the tests only.
class DialogueScreenTest : public DialogueFixture {
 public:
  // What the staging looks like at a moment, in a word or two.
  static std::string PanelHeading(DialogueScreenTest& test) {
    // A direction needs two samples, so this observer moves the clock on by one frame. Called at
    // 0.55 s it ends near 0.567 s, still short of the turn at 0.6 s and of the next stop at 0.65
    // s.
    const float y = test.screen->dialogueInterface.anchoredPosition.y;
    test.loop.Advance(1.0 / 60);
    const float next = test.screen->dialogueInterface.anchoredPosition.y;
    return next < y ? "y falling" : next > y ? "y rising" : "still";
  }
  static std::string PanelAndLine(DialogueScreenTest& test) {
    const DialogueScreen& screen = *test.screen;
    // The comparison is exact: the panel has to land on animationPoint3 itself, and a tiny
    // remaining offset still counts as sliding.
    const bool inPlace = screen.dialogueInterface.anchoredPosition == screen.animationPoint3.anchoredPosition;
    const bool lineShown = test.View().girlAnswerView.IsShown();
    return std::string(inPlace ? "in place" : "sliding") + (lineShown ? ", line shown" : ", line hidden");
  }
  static std::string LineBubble(DialogueScreenTest& test) {
    const float alpha = test.View().girlAnswerView.image.color.a;
    return alpha == 1 ? "opaque" : alpha > 0 ? "fading in" : "clear";
  }
  static std::string LineText(DialogueScreenTest& test) {
    const std::string typed = test.View().girlAnswerView.text.DisplayedText();
    const std::string& line = test.View().CurrentNode()->girlText;
    // Tested first because an empty string is a prefix of any line and would otherwise be reported
    // as "typing". Text that is no prefix is returned with the word "garbled", so the failure
    // message shows it.
    if (typed.empty()) return "empty";
    return typed == line ? "typed" : line.starts_with(typed) ? "typing" : "garbled: " + typed;
  }
  static std::string Answers(DialogueScreenTest& test) {
    return Shown({{"0", test.Answer(0).IsShown()}, {"1", test.Answer(1).IsShown()}, {"2", test.Answer(2).IsShown()}});
  }
  static std::string Input(DialogueScreenTest& test) { return test.screen->blockScreen.active ? "blocked" : "open"; }
  static std::string Photo(DialogueScreenTest& test) {
    return test.View().girlPhotoAnswerView.IsShown() ? "shown" : "hidden";
  }
  static std::string ContinueButtons(DialogueScreenTest& test) {
    return Shown({{"big", test.screen->bigContinueButton.active}, {"small", test.screen->smallContinueButton.active}});
  }

 protected:
  // Loads the saves, makes the screen, then starts it. The answers are expected in the tutorial
  // registry after these steps alone, without a call to Open.
  DialogueScreenTest() {
    LoadSaves();
    screen = &screens.Make<DialogueScreen>(registry);
    screens.Start();
  }

  void Open() {
    // Show times are counted from this publish. A second Open restarts them, so the same row names
    // can be reached again after the screen was left.
    bus.Publish(ChangeScreenMessage{ScreenId::Dialogue, true});
    _shownAt = clock.Now();
  }
  void TapAnswer(int answer) {
    // The tap goes by canvas path, for instance "Dialogue//playerAnswersViews_1", and not by
    // calling the view. The time is noted whether or not the tap had an effect, so a later Reach
    // counts from the latest call.
    Tap(canvas, "Dialogue//playerAnswersViews_" + std::to_string(answer));
    _answeredAt = clock.Now();
  }

  // Runs the clock to `offset` seconds from the staged moment `name` of the latest show or tap.
  void Reach(std::string_view name, double offset) {
    const StagedTime& moment = Staged(name);
    // For an answer tapped at 4.85 s, "ContinueButtons" with an offset of 0.05 gives 4.85 + 2.5 +
    // 0.05 = 7.4 s.
    const double target = (moment.from == From::Show ? _shownAt : _answeredAt) + moment.at + offset;
    // The clock only runs forward, so moments must be reached in time order. A failed ASSERT
    // leaves just this helper: the failure is recorded, and the calling test carries on.
    ASSERT_GE(target, clock.Now()) << "already past " << name;
    loop.Advance(target - clock.Now());
  }

  // A purchase, the screen shown and played up to the player's turn.
  void PlayNextNode() {
    // Each purchase made beforehand moves the dialogue one node on: with none this plays node 0,
    // with one node 1, with two node 2. It stops 0.05 s after the unlock, when a tap on an answer
    // is let through.
    ASSERT_TRUE(BuyGift());
    Open();
    Reach("ScreenUnlocks", kStep);
  }

  // Picks an answer and waits for the photo.
  void AnswerAndSeePhoto(int answer) {
    TapAnswer(answer);
    Reach("Photo", kStep);
  }

  // The view is asked for afresh on each call, so no test holds on to one across a reopening.
  // NodeView must not be null here.
  DialogueContentView& View() { return *screen->NodeView(); }
  // What a tap on answer `i` would press: nothing while the screen holds the player's taps.
  engine::Button* ButtonOverAnswer(std::size_t i) {
    // Probes the centre of the button: a left edge of 100 and a width of 40 give x = 120.
    const engine::Rect rect = Answer(i).button.WorldRect();
    return engine::ButtonAt(canvas, {rect.x + rect.w / 2, rect.y + rect.h / 2});
  }
  // `at` throws on an index past the last view, so a node with too few answers fails the test
  // instead of reading out of bounds.
  DialoguePlayerAnswerView& Answer(std::size_t i) { return *View().playerAnswersViews.at(i); }
  // Null while the container is empty; otherwise the first child, whatever its type. Further
  // children go unnoticed here.
  engine::Node* BigPhotoPicture() { return screen->bigPhoto.fullSizeContainer.ChildCount() ? &screen->bigPhoto.fullSizeContainer.Child(0) : nullptr; }
  // A missing overlay and an inactive one both count as not blurred; the first half of the test
  // keeps a null result from being dereferenced.
  bool BigPhotoBlurred() { return screen->bigPhoto.fullSizeContainer.Find("blurOverlay") && screen->bigPhoto.fullSizeContainer.Find("blurOverlay")->active; }

  // The full-size view plays the video's loop, "sway" (2 s, x 0 -> 30 -> 0), and keeps playing it.
  void ExpectVideoLoops() {
    // A still picture, or no picture at all, gives null here, so the ASSERT has to come before any
    // use of `video`.
    auto* video = dynamic_cast<engine::SkeletonAnimation*>(BigPhotoPicture());
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->name, "animatedContent");
    EXPECT_EQ(video->SkinSprite().path, "Art/Mia_3.svg");
    const engine::TrackEntry entry = video->Current(0);
    EXPECT_EQ(entry.AnimationName(), "sway");
    EXPECT_TRUE(entry.Loop());
    // Call this right after the video appears: after 2.5 s of a 2 s loop the track time must be
    // near 0.5 s, which holds only for a playback that started from zero. That is halfway up to x
    // = 30, and the bound of 10 leaves room for easing.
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

 private:
  // Both times are readings of `clock`. They stay 0 until Open or TapAnswer sets them, so an
  // earlier Reach would count from the clock's zero.
  double _shownAt = 0;
  double _answeredAt = 0;
};

// The staging's moments as the dialogue is designed.
const StagedTime kStagedTimes[] = {
    // The panel slides in from animationPoint1 up past animationPoint2 (0.6 s), then back down to
    // animationPoint3 (0.4 s), where the node's line appears.
    {"PanelTurns", From::Show, 0.6, DialogueScreenTest::PanelHeading, "y falling", "y rising"},
    {"PanelStops", From::Show, 1.0, DialogueScreenTest::PanelAndLine, "sliding, line hidden", "in place, line shown"},
    // The line's bubble fades in (0.5 s), then the line types out (1.5 s).
    {"LineOpaque", From::Show, 1.5, DialogueScreenTest::LineBubble, "fading in", "opaque"},
    {"LineTyped", From::Show, 3.0, DialogueScreenTest::LineText, "typing", "typed"},
    // Each answer flies in from animationPoint (0.6 s each); after the last the player may tap.
    {"FirstAnswer", From::Show, 3.6, DialogueScreenTest::Answers, "", "0"},
    {"SecondAnswer", From::Show, 4.2, DialogueScreenTest::Answers, "0", "0 1"},
    {"ThirdAnswer", From::Show, 4.8, DialogueScreenTest::Answers, "0 1", "0 1 2"},
    {"ScreenUnlocks", From::Show, 4.8, DialogueScreenTest::Input, "blocked", "open"},
    // The reply's photo 1 s after the tap, the continue buttons 1.5 s after that.
    {"Photo", From::Answer, 1.0, DialogueScreenTest::Photo, "hidden", "shown"},
    {"ContinueButtons", From::Answer, 2.5, DialogueScreenTest::ContinueButtons, "", "big small"},
};

const StagedTime& Staged(std::string_view name) {
  // Compares the text of the names, not their pointers, because `name` is a string_view. The first
  // match wins.
  const auto found = std::ranges::find(kStagedTimes, name, &StagedTime::name);
  // A misspelt name throws, which GoogleTest reports as a failure of the running test, instead of
  // yielding some unrelated time.
  if (found == std::end(kStagedTimes)) throw std::invalid_argument("no staged moment " + std::string(name));
  return *found;
}

// WithParamInterface adds the parameter next to the existing fixture, so these tests keep all its
// helpers.
class DialogueStagingTest : public DialogueScreenTest, public ::testing::WithParamInterface<StagedTime> {};

// Runs once for each table row. For "Photo" it looks 0.95 s after the tap, expecting "hidden", and
// again at 1.05 s, expecting "shown".
TEST_P(DialogueStagingTest, HappensAtItsTime) {
  const StagedTime& moment = GetParam();
  // Rows counted from the show cannot use PlayNextNode: it ends at 4.85 s, past the early side of
  // each of them, and Reach would refuse to go back.
  if (moment.from == From::Show) {
    ASSERT_TRUE(BuyGift());
    Open();
  } else {
    PlayNextNode();
    TapAnswer(0);
  }
  Reach(moment.name, -kStep);
  EXPECT_EQ(moment.observe(*this), moment.before) << "just before";
  Reach(moment.name, kStep);
  EXPECT_EQ(moment.observe(*this), moment.after) << "just after";
}

// The lambda names each case after its row, as in
// "Moments/DialogueStagingTest.HappensAtItsTime/Photo", so a single moment can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(Moments, DialogueStagingTest, ::testing::ValuesIn(kStagedTimes),
                         [](const ::testing::TestParamInfo<StagedTime>& info) { return std::string(info.param.name); });


TEST_F(DialogueScreenTest, StagesTheNodeAndLetsThePlayerInOnceTheAnswersHaveArrived) {
  ASSERT_TRUE(BuyGift());
  Open();
  // No time has passed since Open, so these lines pin the starting state: input held, buttons
  // away, panel at its first point.
  EXPECT_TRUE(screen->blockScreen.active);
  EXPECT_FALSE(screen->bigContinueButton.active);
  EXPECT_FALSE(screen->smallContinueButton.active);
  EXPECT_FALSE(View().girlAnswerView.IsShown());
  EXPECT_EQ(screen->dialogueInterface.anchoredPosition, screen->animationPoint1.anchoredPosition);
  EXPECT_EQ(screen->tittleCharacterNameText.text, "Mia");
  EXPECT_EQ(screen->characterIcon.sprite.path, "Art/Mia_icon.svg");

  Reach("PanelStops", kStep);
  EXPECT_EQ(screen->dialogueInterface.anchoredPosition, screen->animationPoint3.anchoredPosition);
  EXPECT_TRUE(View().girlAnswerView.IsShown());
  EXPECT_EQ(View().girlAnswerView.text.DisplayedText(), "") << "the bubble fades in first";
  EXPECT_LT(View().girlAnswerView.image.color.a, 1);

  // This is 2.25 s after the show, between the opaque bubble at 1.5 s and the full line at 3.0 s,
  // so the text must be a proper, non-empty prefix.
  Reach("LineTyped", -0.75);  // halfway through the typing
  const std::string typed = View().girlAnswerView.text.DisplayedText();
  EXPECT_FALSE(typed.empty());
  EXPECT_LT(typed.size(), std::string("EN line 0").size());
  EXPECT_TRUE(std::string("EN line 0").starts_with(typed));

  Reach("LineTyped", kStep);
  EXPECT_EQ(View().girlAnswerView.text.DisplayedText(), "EN line 0");
  EXPECT_FALSE(Answer(0).IsShown());

  Reach("FirstAnswer", kStep);
  EXPECT_TRUE(Answer(0).IsShown());
  EXPECT_EQ(Answer(0).text.text, "EN answer 0.0");
  EXPECT_FALSE(Answer(1).IsShown());
  EXPECT_TRUE(screen->blockScreen.active);
  EXPECT_EQ(ButtonOverAnswer(0), nullptr) << "an answer that has arrived waits for the others";
  EXPECT_THAT(sent, ElementsAre("Screen Dialogue on"));

  Reach("ThirdAnswer", kStep);
  EXPECT_TRUE(Answer(2).IsShown());
  EXPECT_EQ(Answer(2).text.text, "EN answer 0.2");
  EXPECT_FALSE(View().animationPlayerItem.IsShown());
  EXPECT_FALSE(screen->blockScreen.active);
  EXPECT_EQ(ButtonOverAnswer(0), &Answer(0).button);
  EXPECT_FALSE(View().girlPhotoAnswerView.IsShown()) << "the photo waits for the answer";
  // The tutorial message was still absent at 3.65 s, so it must not go out before all the answers
  // can be tapped.
  EXPECT_THAT(sent, ElementsAre("Screen Dialogue on", "TutorialStart DialogueScreen"));
}

TEST_F(DialogueScreenTest, TheTutorialStepStartsOnlyUntilItIsDone) {
  // Has to come before the node is played, since the tutorial message would otherwise be sent on
  // the way to the unlock.
  registry.Resolve<TutorialProvider>().CompleteTutorial(TutorialType::DialogueScreen);
  PlayNextNode();
  EXPECT_THAT(sent, ElementsAre("Screen Dialogue on"));
}

// When the photo and the continue buttons come is pinned by the staging table above.
TEST_F(DialogueScreenTest, OneTapChoosesTheAnswerThenThePhotoAndTheWayOutFollow) {
  PlayNextNode();
  TapAnswer(1);  // node 0's right answer is 0
  // The key holds the character and the node, and the value is the index of the picked answer.
  EXPECT_EQ(StoredInt("_Mia_0_"), 1);
  EXPECT_EQ(Answer(1).image.sprite, Answer(1).wrongButtonSprite);
  EXPECT_EQ(Answer(1).image.color, DialoguePlayerAnswerView::DefaultColor);

  Tap(canvas, "Dialogue//playerAnswersViews_0");
  EXPECT_EQ(StoredInt("_Mia_0_"), 1) << "a second tap does nothing";
  // An untouched answer also wears correctButtonSprite, so the sprite alone proves little. The
  // default colour does: answer 0 is the right one and would have turned green had the tap
  // counted.
  EXPECT_EQ(Answer(0).image.sprite, Answer(0).correctButtonSprite);
  EXPECT_EQ(Answer(0).image.color, DialoguePlayerAnswerView::DefaultColor);

  Reach("Photo", kStep);
  EXPECT_TRUE(View().girlPhotoAnswerView.IsShown());
  EXPECT_EQ(View().girlPhotoAnswerView.text.text, "EN reply 0.1");
  EXPECT_EQ(View().girlPhotoAnswerView.photo.sprite.path, "Art/Mia_1_preview.svg");
  EXPECT_EQ(screen->scrollRect.NormalizedPosition().y, 0) << "scrolled down to the photo";
  EXPECT_TRUE(screen->scrollRect.vertical);

  Reach("ContinueButtons", kStep);
  EXPECT_TRUE(screen->bigContinueButton.active);
  EXPECT_TRUE(screen->smallContinueButton.active);

  // Drops the messages of the opening, so that the exact list below covers this tap alone, order
  // included.
  sent.clear();
  Tap(canvas, "Dialogue//bigContinueButton");
  EXPECT_THAT(sent, ElementsAre("Screen Dialogue off", "Screen Main on", "EnableMainUI", "ShowOffers"));
  EXPECT_FALSE(screen->content.active);
}

TEST_F(DialogueScreenTest, TheRightAnswerTurnsGreen) {
  PlayNextNode();
  TapAnswer(0);
  EXPECT_EQ(Answer(0).image.color, DialoguePlayerAnswerView::CorrectColor);
  EXPECT_EQ(Answer(0).image.sprite, Answer(0).correctButtonSprite);
  EXPECT_EQ(StoredInt("_Mia_0_"), 0);
}

TEST_F(DialogueScreenTest, ShowingAgainReplaysTheNodeAndTheNextTapOverwritesTheAnswer) {
  PlayNextNode();
  AnswerAndSeePhoto(1);
  Reach("ContinueButtons", kStep);
  Tap(canvas, "Dialogue//smallContinueButton");

  // No purchase precedes this Open, so node 0 plays again and the second answer lands under the
  // same key, replacing 1 with 2.
  Open();
  EXPECT_TRUE(screen->blockScreen.active);
  EXPECT_FALSE(screen->bigContinueButton.active);
  EXPECT_FALSE(Answer(1).IsShown());
  EXPECT_FALSE(View().girlPhotoAnswerView.IsShown());
  Reach("ScreenUnlocks", kStep);
  EXPECT_EQ(View().girlAnswerView.text.DisplayedText(), "EN line 0");
  EXPECT_EQ(Answer(1).image.sprite, Answer(1).correctButtonSprite) << "the look starts afresh";
  TapAnswer(2);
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
  // The cast relies on the picture being an Image, as it is under the name "content"; a playing
  // video is a SkeletonAnimation named "animatedContent".
  EXPECT_EQ(static_cast<engine::Image*>(BigPhotoPicture())->sprite.path, "Art/Mia_2.svg");
  EXPECT_TRUE(BigPhotoBlurred());
  EXPECT_TRUE(screen->bigPhoto.buyContent.active);
  EXPECT_TRUE(screen->bigPhoto.crystalsWidget.active);
  EXPECT_EQ(screen->bigPhoto.costPhotoText.text, "5");
  EXPECT_EQ(screen->bigPhoto.crystalsText.text, "10");
  EXPECT_EQ(screen->bigPhoto.bigPhotoGirlText.text, "EN reply 1.1");

  Tap(canvas, "Dialogue//buyContentButton");
  // 10 crystals less the price of 5.
  EXPECT_EQ(Crystals(), 5);
  EXPECT_EQ(StatusOf(1), GalleryContentStatus::Open);
  EXPECT_FALSE(BigPhotoBlurred());
  EXPECT_FALSE(screen->bigPhoto.buyContent.active);
  EXPECT_FALSE(screen->bigPhoto.crystalsWidget.active);
  EXPECT_EQ(screen->bigPhoto.crystalsText.text, "5");
  // The small preview in the node must follow the purchase while the full-size view is still open,
  // with no reopening of the dialogue.
  EXPECT_FALSE(View().girlPhotoAnswerView.IsBlurred());

  Tap(canvas, "Dialogue//backButtonInBigPhoto");
  EXPECT_FALSE(screen->bigPhoto.photoInterface.active);
  EXPECT_FALSE(screen->bigPhoto.fullSizeContentBackground.active);
}

TEST_F(DialogueScreenTest, WithTooFewCrystalsTheBankOpensAndTheBlurStays) {
  ASSERT_TRUE(BuyGift());
  PlayNextNode();
  AnswerAndSeePhoto(0);
  // Set before the photo is opened, leaving the player 3 short of the price of 5.
  SetCrystals(2);
  Tap(canvas, "Dialogue//girlPhotoAnswerView/photoButton");
  sent.clear();
  Tap(canvas, "Dialogue//buyContentButton");

  // The list is exact, so it also shows that no "Screen Dialogue off" is sent: the dialogue and
  // its big photo stay open.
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
  // Before the purchase a video is shown as a still picture, under the same name as a photo.
  EXPECT_EQ(BigPhotoPicture()->name, "content");

  Tap(canvas, "Dialogue//buyContentButton");
  // The moving picture must replace the still one and not join it, since BigPhotoPicture looks at
  // the first child only.
  ASSERT_EQ(screen->bigPhoto.fullSizeContainer.ChildCount(), 1u);
  ExpectVideoLoops();

  // Closing and reopening must start the loop again: carried on from before, it would have run 5 s
  // in all and stand at 1.0 s, not at the 0.5 s that ExpectVideoLoops wants.
  Tap(canvas, "Dialogue//backButtonInBigPhoto");
  Tap(canvas, "Dialogue//girlPhotoAnswerView/photoButton");
  ExpectVideoLoops();  // an open video moves at once
}

TEST_F(DialogueScreenTest, IgnoresFullSizeRequestsOfTheChat) {
  PlayNextNode();
  bus.Publish(ShowDialogueBigPhoto{.nodeId = 0, .girlText = "from the chat", .parentType = DialogueContentViewParentType::Chat});
  EXPECT_FALSE(screen->bigPhoto.photoInterface.active);
  // The same request with the other parent type does open the photo, which proves that the first
  // one was turned down for its parent and not for lack of a listener.
  bus.Publish(ShowDialogueBigPhoto{.nodeId = 0, .girlText = "here", .parentType = DialogueContentViewParentType::Dialogue});
  EXPECT_TRUE(screen->bigPhoto.photoInterface.active);
}

TEST_F(DialogueScreenTest, RegistersItsAnswersForTheTutorial) {
  EXPECT_EQ(TransformsRegistry::Get(TutorialTargets::DialogueAnswers), &View().playerAnswers);
}

}  // namespace
