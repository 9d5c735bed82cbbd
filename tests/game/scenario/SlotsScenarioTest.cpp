// The slot machine's scene in whole games: opened at start or over the hub, spun with real taps on
// the server's table, and left for the hub as it was, without the main scene starting again.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "game/app/Game.h"
#include "game/core/ResourceManager.h"
#include "game/core/SceneLoader.h"
#include "game/core/UserStorage.h"
#include "game/slots/SlotMachineScene.h"
#include "game/slots/SlotMachineSettings.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/FirstRun.h"
#include "tests/game/support/GameHarness.h"

namespace {

// Runs the slot machine on a booted game and checks the wallet, the canvas, the log or the save
// afterwards. The first test has the run options open the scene over the hub; the others boot to
// the hub and start a SlotMachineScene on the running game's registry. Balances are read just
// before the action under test, so each check compares against that baseline.
constexpr const char* Machine = "SlotMachine";

class SlotsScenarioTest : public ::testing::Test {
 protected:
  Game& game() { return _harness.CurrentGame(); }
  ResourceManager& wallet() { return game().Get<ResourceManager>(); }

  GameHarness _harness;
  // Built from _harness, so it must stay declared after it.
  FirstRun _run{_harness};
};

TEST_F(SlotsScenarioTest, StartsOverTheHubSpinsAndGoesBackWithoutStartingTheMainSceneAgain) {
  // The run options have to be set before the boot below.
  _harness.RunOptions().scene = "Slots";
  _harness.RunOptions().slotsSeed = 5;
  _run.BootReturningPlayer();
  // Captures only from here on, after the boot, for the check at the end that the main scene is
  // not loaded again.
  const engine::LogCapture log;
  ASSERT_TRUE(_run.WaitShown(Machine));
  ASSERT_TRUE(_run.WaitShown("Main")) << "the hub waits beneath";
  game().Advance(0.5);  // the table arrives
  const int energy = wallet().Energy();

  Tap(game().Canvas(), "SlotMachine/spinButton");
  // This line shows the spin has begun, so the back tap that follows lands while the reels turn.
  ASSERT_TRUE(_harness.WaitForLog("Блок кода в Reeels: ", 1));
  Tap(game().Canvas(), "SlotMachine/backButton");  // the reels finish first
  game().Advance(7);
  ASSERT_NE(game().Canvas().Find(Machine), nullptr) << "left mid-spin, the bet spent and its win lost";
  // The bet is one energy, neither given back nor taken twice by the early back tap.
  EXPECT_EQ(wallet().Energy(), energy - 1);
  const std::string result = game().Canvas().Find<engine::Text>("SlotMachine/resultText")->text;
  EXPECT_EQ(std::count(result.begin(), result.end(), '-'), 2) << result;

  Tap(game().Canvas(), "SlotMachine/backButton");
  game().Advance(0.1);
  EXPECT_EQ(game().Canvas().Find(Machine), nullptr);
  EXPECT_TRUE(_run.Shown("Main"));
  EXPECT_FALSE(log.Contains("Scene \"Main\" loaded")) << "the main scene started again";
}

TEST_F(SlotsScenarioTest, LeavingClaimsWhatWaits) {
  _run.BootReturningPlayer();
  SlotMachineScene scene(game().Registry(), 1);
  scene.Start();
  // Winnings are set by hand, so the expected amounts need no spin.
  scene.Machine().winPlayerMoney = 700;
  scene.Machine().winPlayerEnergy = 4;
  const int money = wallet().Dollars();
  const int energy = wallet().Energy();

  Tap(game().Canvas(), "SlotMachine/backButton");
  EXPECT_EQ(wallet().Dollars(), money + 700);
  EXPECT_EQ(wallet().Energy(), energy + 4);
}

TEST_F(SlotsScenarioTest, QuittingInTheMachineClaimsWhatWaitsAndSavesIt) {
  _run.BootReturningPlayer();
  SlotMachineScene scene(game().Registry(), 1);
  scene.Start();
  scene.Machine().winPlayerMoney = 700;
  const int money = wallet().Dollars();

  // Back is never tapped here, so quitting itself has to claim the 700 before the save is written.
  ASSERT_TRUE(_harness.Quit());
  const std::optional<UserStorage> stored = _harness.StoredSave();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->resourcesValues.at(ResourceType::Money), money + 700);
}

TEST_F(SlotsScenarioTest, AFailedTableDownloadRefusesEverySpin) {
  _run.BootReturningPlayer();
  // Must precede Start, after which the table is fetched.
  game().Get<SlotMachineSettings>().jsonURL = "/v1/slots/missing";
  const engine::LogCapture log;
  SlotMachineScene scene(game().Registry(), 1);
  scene.Start();
  game().Advance(0.5);
  EXPECT_TRUE(log.Contains("Error Networking"));
  const int energy = wallet().Energy();
  Tap(game().Canvas(), "SlotMachine/spinButton");
  game().Advance(7);
  EXPECT_EQ(wallet().Energy(), energy);
  // The machine refuses a direct call too, not just the button.
  EXPECT_FALSE(scene.Machine().StartSpin());
}

}  // namespace
