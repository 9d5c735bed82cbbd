// The lucky wheel in whole games on the manual clock, against a real server, with the shipped
// tables and the draws pinned: a spin at bet 3 paid and won into the wallet and the save,
// auto-spin until the energy is short, a jackpot ending auto-spin, and the tutorial's spin step.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Pointer.h"
#include "game/app/Game.h"
#include "game/app/ScreenTemplates.h"
#include "game/core/ResourceManager.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserStorage.h"
#include "game/screens/ScreenMessages.h"
#include "game/startup/MainSceneLoader.h"
#include "game/tutorial/TutorialProvider.h"
#include "game/wheel/RouletteSettings.h"
#include "game/wheel/WheelMessages.h"
#include "game/wheel/WheelScreen.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/GameHarness.h"

namespace {

// Plays the wheel through the running game: a save is stored on the server, the game restarts on
// it, buttons are tapped on the canvas, and the outcome is read from the wallet, the bus and the
// save. BootWithSave comes first in a test, since it finds the wheel, pins its random source and
// subscribes to the messages the test counts. A turn takes its draw from the front of the draws
// queue, so the queue is filled before the spin. The expected prizes come from the shipped table
// through Entry, so they follow it when its rewards change.
constexpr const char* TutorialMask = "Tutorial/mask/maskButton";
// The order matters: BootWithSave marks steps as done until it meets the one that is due. With
// MainRouletteButton due, the first four are marked, and that step and RouletteSpinButton stay
// open.
constexpr TutorialType kHubSteps[] = {TutorialType::Greeting, TutorialType::ChooseGirl,
                                      TutorialType::MainUpgradeButton, TutorialType::MainGalleryButton,
                                      TutorialType::MainRouletteButton, TutorialType::RouletteSpinButton};

class WheelScenarioTest : public ::testing::Test {
 protected:
  // A returning player whose save the server holds before the run: the privacy policy accepted,
  // `energy` in the wallet and the tutorial done up to (not including) `firstDue`.
  void BootWithSave(int energy, TutorialType firstDue = TutorialType::None) {
    // The game runs twice: once as far as the privacy popup, then again on the save stored in
    // between. It is the second run that the tests play.
    harness.Boot();
    ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
    ASSERT_TRUE(harness.Quit());
    UserStorage save;
    save.intValues[std::string("_") + MainSceneLoader::PrivacyPolicyStatusKey + "_"] = 1;
    for (TutorialType step : kHubSteps) {
      // The default, None, is not in the list, so the loop never breaks and all six steps count as
      // done.
      if (step == firstDue) break;
      save.intValues["tutorial_" + std::string(ToString(step)) + "_"] = 1;
    }
    save.resourcesValues = {{ResourceType::Money, 500}, {ResourceType::Crystals, 20}, {ResourceType::Energy, energy}};
    harness.StoreSave(save);
    harness.Restart();
    ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
    harness.Advance(0.1);
    auto* screen = dynamic_cast<WheelScreen*>(game().Get<ScreenTemplates>().Find(ScreenId::LuckyWheel));
    ASSERT_NE(screen, nullptr);
    wheel = &screen->wheelManager;
    wheel->SetRandomSource([this] {
      // An empty queue fails the test but still answers 0, because front() on an empty deque is
      // undefined and the game needs some draw to go on with.
      EXPECT_FALSE(draws.empty()) << "a draw nobody pinned";
      if (draws.empty()) return 0;
      const int draw = draws.front();
      draws.pop_front();
      return draw;
    });
    // Kept as text, type then count, so that one comparison checks both.
    watching += game().Bus().Subscribe<RouletteRewardMessage>([this](const RouletteRewardMessage& m) {
      presented.push_back(std::string(ToString(m.resourceType)) + " " + std::to_string(m.rewardCount));
    });
    watching += game().Bus().Subscribe<ChangeScreenMessage>([this](const ChangeScreenMessage& m) {
      // Closing the popup sends the same message with enabled false, which must not count as a
      // request for it.
      if (m.screenId == ScreenId::NotEnoughEnergy && m.enabled) ++notEnoughEnergy;
    });
  }

  Game& game() { return harness.CurrentGame(); }
  engine::Node& Canvas() { return game().Canvas(); }
  ResourceManager& Wallet() { return game().Get<ResourceManager>(); }
  bool Shown(const std::string& path) {
    const engine::Node* node = Canvas().Find(path);
    return node && node->ActiveInHierarchy();
  }
  void TapWhenShown(const std::string& path) {
    ASSERT_TRUE(game().AdvanceUntil([&] { return Shown(path); }, 10)) << path;
    Tap(Canvas(), path);
  }
  static engine::Vec2 Centre(const engine::Node& node) {
    const engine::Rect rect = node.WorldRect();
    return {rect.x + rect.w / 2, rect.y + rect.h / 2};
  }
  // The first entry of the shipped table with that type, and the first draw that selects it.
  const RouletteRateData& Entry(RouletteRewardType type) {
    // An entry with a zero spawnRate is passed over, since it has no draw of its own that could be
    // pinned.
    for (const RouletteRateData& entry : game().Get<RouletteSettings>().rouletteRateSettings.datas) {
      if (entry.rewardType == type && entry.spawnRate > 0) return entry;
    }
    throw std::runtime_error("no " + std::string(ToString(type)) + " cell in the shipped table");
  }
  int DrawFor(RouletteRewardType type) { return static_cast<int>(Entry(type).minSpawnProb); }
  // A finger held on the spin button for a second and lifted: auto-spin.
  void HoldSpin() {
    const engine::Vec2 centre = Centre(wheel->TurnButton);
    engine::Pointer finger(Canvas());
    finger.Down(centre);
    // The extra 0.1 s takes the hold past MaxHoldTime before the finger lifts.
    harness.Advance(WheelManager::MaxHoldTime + 0.1);
    finger.Up(centre);
  }

  GameHarness harness;
  WheelManager* wheel = nullptr;
  std::deque<int> draws;
  std::vector<std::string> presented;
  int notEnoughEnergy = 0;
  // Declared last and so destroyed first: the callbacks write to the members above and listen on
  // the bus of the harness's game.
  engine::DisposableBag watching;
};

TEST_F(WheelScenarioTest, ASpinAtBetThreeCostsThreeEnergyAndPaysThreeTimesThePrizeIntoTheSave) {
  BootWithSave(100);
  TapWhenShown("Main/rouletteButton");
  ASSERT_TRUE(Shown("LuckyWheel"));
  // Two taps take the bet from its opening 1 to 3.
  Tap(Canvas(), "LuckyWheel//betButton");
  Tap(Canvas(), "LuckyWheel//betButton");
  EXPECT_EQ(Canvas().Find<engine::Text>("LuckyWheel//betText")->text, "Bet 3");
  const RouletteRateData& money = Entry(RouletteRewardType::Money);
  draws.push_back(DrawFor(RouletteRewardType::Money));
  Tap(Canvas(), "LuckyWheel//TurnButton");
  // The energy is taken as the spin starts, before any time has passed; the prize is paid when the
  // turn ends.
  EXPECT_EQ(Wallet().Energy(), 97);
  harness.Advance(WheelManager::TurnTime + 0.1);

  EXPECT_EQ(Wallet().Dollars(), 500 + 3 * money.reward);
  ASSERT_EQ(presented.size(), 1u);
  // The message carries the amount already multiplied by the bet, the same sum that went into the
  // wallet.
  EXPECT_EQ(presented[0], "Money " + std::to_string(3 * money.reward));
  ASSERT_TRUE(harness.Quit());
  const std::optional<UserStorage> saved = harness.StoredSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->resourcesValues.at(ResourceType::Energy), 97);
  EXPECT_EQ(saved->resourcesValues.at(ResourceType::Money), 500 + 3 * money.reward);
  // The stored save had no such key, so one turn leaves it at 1.
  EXPECT_EQ(saved->intValues.at("_roulette_index_"), 1);
}

// Cells that win nothing need no presentation, so auto-spin goes straight on from turn to turn.
TEST_F(WheelScenarioTest, AutoSpinRunsUntilTheEnergyIsShortAndAsksForTheNotEnoughEnergyScreen) {
  BootWithSave(3);
  TapWhenShown("Main/rouletteButton");
  const int flirt = DrawFor(RouletteRewardType::Flirt);
  // At bet 1, three energy pay for three turns, hence three draws. A fourth turn would find the
  // queue empty and fail in the random source.
  draws = {flirt, flirt, flirt};
  HoldSpin();
  harness.Advance(3 * (WheelManager::TurnTime + 0.1));
  EXPECT_EQ(Wallet().Energy(), 0);
  // The attempt after the third turn finds no energy and asks for the popup, once and not again
  // and again.
  EXPECT_EQ(notEnoughEnergy, 1);
  harness.Advance(1);
  EXPECT_TRUE(Shown("NotEnoughEnergy//closeButton")) << "the popup offers its packs";
  EXPECT_FALSE(wheel->isQueueSpining);
  EXPECT_FALSE(wheel->IsStarted());
  EXPECT_TRUE(draws.empty());
  EXPECT_TRUE(harness.Quit());
}

TEST_F(WheelScenarioTest, AJackpotEndsAutoSpin) {
  BootWithSave(100);
  TapWhenShown("Main/rouletteButton");
  const int flirt = DrawFor(RouletteRewardType::Flirt);
  // Two draws for two turns: if auto-spin went on after the jackpot, the third turn would ask for
  // a draw nobody pinned.
  draws = {flirt, DrawFor(RouletteRewardType::Jackpot)};
  std::optional<RouletteRewardMessage> jackpot;
  watching += game().Bus().Subscribe<RouletteRewardMessage>([&](const RouletteRewardMessage& m) { jackpot = m; });
  HoldSpin();
  harness.Advance(2 * (WheelManager::TurnTime + 0.1));
  ASSERT_TRUE(jackpot);
  EXPECT_EQ(jackpot->resourceType, ResourceType::Jackpot);
  EXPECT_FALSE(wheel->isQueueSpining);
  // At bet 1 the reward is added once to the 500 of the save.
  EXPECT_EQ(Wallet().Dollars(), 500 + Entry(RouletteRewardType::Jackpot).reward);
  // Once the wheel screen's presentation has shown the jackpot, the wheel rests, unblocked.
  EXPECT_TRUE(wheel->blockScreenImage.active);
  // The payment is already made here; this further stretch of time is for the presentation, which
  // holds the block until it is over.
  harness.Advance(WheelManager::TurnTime + 0.1);
  EXPECT_FALSE(wheel->IsStarted());
  EXPECT_FALSE(wheel->blockScreenImage.active);
  EXPECT_EQ(Wallet().Energy(), 98);
  EXPECT_TRUE(harness.Quit());
}

TEST_F(WheelScenarioTest, TheTutorialsWheelStepSpinsOnceAndIsNotShownAgain) {
  BootWithSave(100, TutorialType::MainRouletteButton);
  TapWhenShown(TutorialMask);  // the hub's wheel step opens the wheel
  ASSERT_TRUE(Shown("LuckyWheel"));
  // Pinned before the mask is tapped, as that tap starts the spin.
  draws.push_back(DrawFor(RouletteRewardType::Flirt));
  ASSERT_TRUE(game().AdvanceUntil([&] { return Shown(TutorialMask); }, 10));
  // The hub's step and the wheel's use the same mask path, so its position, not its presence,
  // tells which of them is showing.
  EXPECT_EQ(Centre(*Canvas().Find(TutorialMask)), Centre(wheel->TurnButton)) << "the step points at the spin button";
  Tap(Canvas(), TutorialMask);
  EXPECT_TRUE(wheel->IsStarted());
  EXPECT_EQ(Wallet().Energy(), 99);
  // Time enough for two turns with a single draw pinned: a second spin would show up as an
  // unpinned draw.
  harness.Advance(2 * (WheelManager::TurnTime + 0.1));
  EXPECT_FALSE(wheel->IsStarted()) << "once";
  EXPECT_TRUE(game().Get<TutorialProvider>().IsTutorialShown(TutorialType::RouletteSpinButton));

  // The second run knows of the step only through the save, so this checks that it was stored as
  // done.
  harness.Restart();
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  harness.Advance(0.1);
  TapWhenShown("Main/rouletteButton");
  // The screen starts a due step half a second after it is shown, so a full second without one
  // means that none is coming.
  harness.Advance(1);
  EXPECT_FALSE(Shown("Tutorial"));
  EXPECT_TRUE(harness.Quit());
}

}  // namespace
