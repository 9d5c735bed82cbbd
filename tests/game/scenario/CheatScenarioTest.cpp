// The cheat menu in whole games: a development run has it (F12 here; the hub's hidden spot in
// tests/game/cheats), a normal run never builds it, and its progress reset ends on a new player's
// first run, this session and every one after it.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Canvas.h"
#include "game/app/Game.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserStorage.h"
#include "game/screens/ScreenId.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/FirstRun.h"
#include "tests/game/support/GameHarness.h"

namespace {

constexpr const char* CheatMenu = "CheatMenu";
constexpr const char* PrivacyAccept = "LoadCanvas/PrivacyPoliticsPopup/content/acceptButton";
constexpr const char* Greeting = "Tutorial/backgroundButton";

class CheatScenarioTest : public ::testing::Test {
 protected:
  void BootReturningPlayer(bool dev) {
    _harness.RunOptions().dev = dev;
    _run.BootReturningPlayer();
    ASSERT_TRUE(_run.WaitShown("Main"));
  }
  Game& game() { return _harness.CurrentGame(); }

  GameHarness _harness;
  FirstRun _run{_harness};
};

TEST_F(CheatScenarioTest, ADevelopmentRunOpensTheMenuFromTheKey) {
  BootReturningPlayer(true);
  game().PressKey("F12");
  ASSERT_TRUE(_run.WaitShown(CheatMenu, 1));
  Tap(game().Canvas(), "CheatMenu//closeButton");
  game().Advance(0.5);
  EXPECT_FALSE(_run.Shown(CheatMenu));
  EXPECT_TRUE(_run.Shown("Main"));
}

TEST_F(CheatScenarioTest, ANormalRunHasNoMenu) {
  BootReturningPlayer(false);
  game().PressKey("F12");
  game().Advance(1);
  EXPECT_EQ(game().Canvas().Find(CheatMenu), nullptr);
  EXPECT_EQ(game().Canvas().Find("Main/cheatMenuCorner"), nullptr);
}

TEST_F(CheatScenarioTest, TheProgressResetEndsOnAFirstRunAlsoAfterARestart) {
  BootReturningPlayer(true);
  game().PressKey("F12");
  _run.TapWhenShown("CheatMenu//deleteProgressButton");
  ASSERT_TRUE(game().AdvanceUntil([&] { return game().SessionCount() == 2; }, 30));
  EXPECT_EQ(_harness.StoredSave(), UserStorage{}) << "the server still holds the player's progress";

  // The new session is a new player's: the privacy popup, then the tutorial's greeting.
  _run.TapWhenShown(PrivacyAccept);
  ASSERT_TRUE(_run.WaitShown(Greeting));
  _harness.Restart();
  ASSERT_TRUE(_run.WaitShown(Greeting, GameHarness::BootLimit));
}

}  // namespace
