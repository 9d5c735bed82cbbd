// A new player's first run in a whole game against a real server, tapped as a finger would: the
// tutorial's gallery steps (the hub's gallery button, the first thumbnail full size, back to the
// gallery, back to the hub) lead to the wheel step and its spin; a run stopped on the way goes on
// at the next start where it stopped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/app/ScreenTemplates.h"
#include "game/characters/NpcController.h"
#include "game/core/ResourceManager.h"
#include "game/core/StartupMessages.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialProvider.h"
#include "game/wheel/WheelScreen.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/FirstRun.h"
#include "tests/game/support/GameHarness.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* TutorialMask = FirstRun::TutorialMask;

// The tutorial steps started on a game's bus, in order.
class StartedSteps {
 public:
  explicit StartedSteps(Game& game)
      : _watching(game.Bus().Subscribe<TutorialStartMessage>(
            [this](const TutorialStartMessage& m) { steps.push_back(m.tutorialType); })) {}

  std::vector<TutorialType> steps;

 private:
  engine::Subscription _watching;
};

bool Done(Game& game, TutorialType step) { return game.Get<TutorialProvider>().IsTutorialShown(step); }

TEST(FirstRunScenarioTest, TheGalleryStepsLeadToTheWheelStepAndItsSpin) {
  GameHarness harness;
  FirstRun run(harness);
  run.BuyTheFirstGift();
  run.AnswerTheNode(1);  // her photo left to buy
  Game& game = run.game();
  StartedSteps started(game);

  run.TapWhenShown(TutorialMask);  // the hub's gallery button
  ASSERT_TRUE(run.Shown("Gallery"));
  EXPECT_TRUE(run.Shown("Gallery/blockScreen")) << "the gallery holds the taps until its step comes";
  run.TapWhenShown(TutorialMask);  // the first thumbnail
  EXPECT_THAT(started.steps, ElementsAre(TutorialType::GalleryContentButton, TutorialType::GalleryBackButton));
  EXPECT_TRUE(run.Shown("Gallery//fullSizeContent"));
  NpcController& characters = game.Get<NpcController>();
  const NpcContent& first = characters.GetNpcContent(characters.GetCurrentCharacterId()).front();
  EXPECT_TRUE(run.Shown("Gallery//buyContentButton")) << "the gift's photo waits to be bought";
  EXPECT_EQ(game.Canvas().Find<engine::Text>("Gallery//costText")->text, std::to_string(first.cost));

  Tap(game.Canvas(), TutorialMask);  // back to the gallery
  EXPECT_FALSE(run.Shown("Gallery//fullSizeContent"));
  EXPECT_FALSE(run.Shown("Gallery//fullSizeContentBackground"));
  Tap(game.Canvas(), "Gallery//backGalleryButton");
  EXPECT_FALSE(run.Shown("Gallery"));
  EXPECT_TRUE(run.Shown("Main"));
  EXPECT_EQ(started.steps.back(), TutorialType::MainRouletteButton) << "the hub's next step is the wheel's";

  auto* wheel = dynamic_cast<WheelScreen*>(game.Get<ScreenTemplates>().Find(ScreenId::LuckyWheel));
  ASSERT_NE(wheel, nullptr);
  run.TapWhenShown(TutorialMask);  // the hub's wheel button
  ASSERT_TRUE(run.Shown("LuckyWheel"));
  const int energy = game.Get<ResourceManager>().Energy();
  run.TapWhenShown(TutorialMask);  // the spin, after the wheel's pause
  EXPECT_TRUE(wheel->wheelManager.IsStarted());
  EXPECT_LT(game.Get<ResourceManager>().Energy(), energy);
  for (TutorialType step : {TutorialType::MainGalleryButton, TutorialType::GalleryContentButton,
                            TutorialType::GalleryBackButton, TutorialType::MainRouletteButton,
                            TutorialType::RouletteSpinButton}) {
    EXPECT_TRUE(Done(game, step)) << ToString(step);
  }

  // The whole tutorial is behind her: once the prize is in, the next start goes straight to the hub.
  harness.Advance(10);
  Game& next = harness.Restart();
  StartedSteps again(next);
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  harness.Advance(1);
  EXPECT_THAT(again.steps, IsEmpty());
  EXPECT_TRUE(run.Shown("Main"));
  EXPECT_FALSE(run.Shown("Tutorial"));
  EXPECT_TRUE(harness.Quit());
}

// Where a run stops, and the step the next start shows: the hub's steps are started at load, the
// gallery's own when the gallery is shown.
TEST(FirstRunScenarioTest, ARunStoppedOnTheWayGoesOnWhereItStopped) {
  struct Case {
    const char* stop;
    std::function<void(FirstRun&)> walk;  // from the hub after the first node
    TutorialType next;
  };
  const Case cases[] = {
      {"before the gallery", [](FirstRun& run) { ASSERT_TRUE(run.WaitShown(TutorialMask)); },
       TutorialType::MainGalleryButton},
      {"in the gallery before its steps",
       [](FirstRun& run) {
         run.TapWhenShown(TutorialMask);
         ASSERT_TRUE(run.Shown("Gallery"));
       },
       TutorialType::MainRouletteButton},
      {"in the gallery after its steps",
       [](FirstRun& run) {
         for (int step = 6; step <= 8; ++step) run.TapWhenShown(TutorialMask);
         ASSERT_TRUE(run.Shown("Gallery"));
         ASSERT_FALSE(run.Shown("Gallery//fullSizeContent"));
       },
       TutorialType::MainRouletteButton},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop);
    GameHarness harness;
    FirstRun run(harness);
    run.BuyTheFirstGift();
    run.AnswerTheNode(0);
    c.walk(run);
    if (::testing::Test::HasFatalFailure()) return;

    Game& next = harness.Restart();
    StartedSteps started(next);
    ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
    harness.Advance(0.1);
    EXPECT_THAT(started.steps, ElementsAre(c.next));
    EXPECT_TRUE(run.Shown(TutorialMask));
    if (c.next == TutorialType::MainGalleryButton) {
      // Once more through the gallery, its steps as on the first run.
      run.WalkTheGallery();
      EXPECT_TRUE(Done(next, TutorialType::GalleryBackButton));
      EXPECT_EQ(started.steps.back(), TutorialType::MainRouletteButton);
    }
    EXPECT_TRUE(harness.Quit());
  }
}

}  // namespace
