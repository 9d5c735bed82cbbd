// The cheat menu in a booted development run: five taps on the hub's hidden spot open the menu over
// the hub, and a grant reaches the server's copy of the save.
#include <gtest/gtest.h>

#include <optional>

#include "game/cheats/CheatMenuOpener.h"
#include "game/core/UserStorage.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/FirstRun.h"
#include "tests/game/support/GameHarness.h"

namespace {

TEST(CheatMenuInGameTest, OpensFromTheHubsHiddenSpotAndItsGrantIsSaved) {
  GameHarness harness;
  harness.RunOptions().dev = true;
  FirstRun run(harness);
  run.BootReturningPlayer();
  Game& game = harness.CurrentGame();
  ASSERT_TRUE(run.WaitShown("Main"));

  for (int tap = 0; tap < CheatMenuOpener::Taps; ++tap) {
    Tap(game.Canvas(), "Main/cheatMenuCorner");
    harness.Advance(0.2);
  }
  ASSERT_TRUE(run.WaitShown("CheatMenu//Crystals_Earn_1000", 1));
  const int before = UserStaticStorage::Current()->resourcesValues[ResourceType::Crystals];
  run.TapWhenShown("CheatMenu//buttonsContainer/Crystals_Earn_1000");
  EXPECT_EQ(UserStaticStorage::Current()->resourcesValues[ResourceType::Crystals], before + 1000);

  harness.Advance(6);  // uploads go at least five seconds apart
  const std::optional<UserStorage> stored = harness.StoredSave();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->resourcesValues.at(ResourceType::Crystals), before + 1000);

  run.TapWhenShown("CheatMenu//buttonsContainer/closeButton");
  EXPECT_FALSE(run.Shown("CheatMenu"));
  EXPECT_TRUE(run.Shown("Main/upgradeButton"));  // the hub's controls are back
}

}  // namespace
