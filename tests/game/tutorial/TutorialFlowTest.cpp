// The first-run tutorial in whole games, tapped as a finger would: from a fresh save the steps
// start, their overlay points at the registered control, tapping ends them and leads on, and a
// step once done never shows again after a restart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/app/Game.h"
#include "game/core/StartupMessages.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialProvider.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/GameHarness.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// The steps started and ended in one run, in order.
class StepLog {
 public:
  explicit StepLog(engine::Bus& bus) {
    _subscriptions += bus.Subscribe<TutorialStartMessage>(
        [this](const TutorialStartMessage& m) { lines.push_back("Start " + std::string(ToString(m.tutorialType))); });
    _subscriptions += bus.Subscribe<TutorialEndMessage>(
        [this](const TutorialEndMessage& m) { lines.push_back("End " + std::string(ToString(m.tutorialType))); });
  }
  std::vector<std::string> lines;

 private:
  engine::DisposableBag _subscriptions;
};

class TutorialFlowTest : public ::testing::Test {
 protected:
  // A new player up to the first frames after the main scene released the game.
  void FirstStart() {
    harness.Boot();
    log = std::make_unique<StepLog>(harness.CurrentGame().Bus());
    ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
    Tap(Canvas(), "LoadCanvas/PrivacyPoliticsPopup/content/acceptButton");
    harness.Advance(0.2);
  }
  // The same player again, as a new process.
  void NextStart() {
    log.reset();
    harness.Restart();
    log = std::make_unique<StepLog>(harness.CurrentGame().Bus());
    ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
    harness.Advance(0.2);
  }

  engine::Canvas& Canvas() { return harness.CurrentGame().Canvas(); }
  bool Shown(const std::string& path) {
    const engine::Node* node = Canvas().Find(path);
    return node && node->ActiveInHierarchy();
  }
  engine::Vec2 CentreOf(const std::string& path) {
    const engine::Rect rect = Canvas().Find(path)->WorldRect();
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
  }
  bool Done(TutorialType step) { return harness.CurrentGame().Get<TutorialProvider>().IsTutorialShown(step); }

  GameHarness harness;
  std::unique_ptr<StepLog> log;
};

TEST_F(TutorialFlowTest, AFreshSaveIsGuidedToTheGiftsAndAStepDoneIsNeverShownAgain) {
  FirstStart();
  // The greeting, over the character choice: a bubble, no window, the counters away.
  EXPECT_THAT(log->lines, ElementsAre("Start Greeting"));
  EXPECT_TRUE(Shown("Tutorial/dialogueObject"));
  EXPECT_FALSE(Shown("Tutorial/mask"));
  EXPECT_FALSE(Shown("Main/profileUIElements"));
  Tap(Canvas(), "Tutorial/backgroundButton");
  EXPECT_TRUE(Done(TutorialType::Greeting));

  // The carousel runs through the cast, then asks for the choice.
  ASSERT_TRUE(harness.WaitFor<TutorialStartMessage>(5));
  EXPECT_THAT(log->lines, ElementsAre("Start Greeting", "End Greeting", "Start ChooseGirl"));
  EXPECT_TRUE(Shown("Tutorial/mask"));
  Tap(Canvas(), "Tutorial/mask/maskButton");
  EXPECT_TRUE(Done(TutorialType::ChooseGirl));

  // Back on the hub the gifts button is pointed at, brought up for the step.
  EXPECT_THAT(log->lines, ElementsAre("Start Greeting", "End Greeting", "Start ChooseGirl", "End ChooseGirl",
                                      "Start MainUpgradeButton"));
  EXPECT_TRUE(Shown("Main/upgradeButton"));
  EXPECT_EQ(CentreOf("Tutorial/mask"), CentreOf("Main/upgradeButton"));
  EXPECT_EQ(CentreOf("Tutorial/mask"), Canvas().Find<engine::Image>("Tutorial/pointer")->anchoredPosition);

  // Not ended yet: the next start points at the gifts again, and the first two steps stay done.
  NextStart();
  EXPECT_THAT(log->lines, ElementsAre("Start MainUpgradeButton"));
  EXPECT_EQ(CentreOf("Tutorial/mask"), CentreOf("Main/upgradeButton"));
  Tap(Canvas(), "Tutorial/mask/maskButton");
  EXPECT_TRUE(Done(TutorialType::MainUpgradeButton));
  EXPECT_TRUE(Shown("Upgrades"));

  // Once done, a start goes on to the gallery step.
  NextStart();
  EXPECT_THAT(log->lines, ElementsAre("Start MainGalleryButton"));
  EXPECT_TRUE(Shown("Tutorial"));
  EXPECT_EQ(CentreOf("Tutorial/mask"), CentreOf("Main/galleryButton"));
  EXPECT_THAT(log->lines, Not(Contains("Start Greeting")));
}

}  // namespace
