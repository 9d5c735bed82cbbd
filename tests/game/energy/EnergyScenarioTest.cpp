// Energy in a whole game against a real server: energy bought with crystals through the popup's
// button reaches the save, and a player who quits at 40/100 finds the time away credited on the
// server's clock when coming back.
#include <gtest/gtest.h>

#include <string>

#include "game/core/CoreMessages.h"
#include "game/core/ResourceManager.h"
#include "game/core/StartupMessages.h"
#include "game/screens/ScreenMessages.h"
#include "game/startup/ScreensListener.h"
#include "game/tutorial/TutorialProvider.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/GameHarness.h"

namespace {

class EnergyScenarioTest : public ::testing::Test {
 protected:
  Game& game() { return harness.CurrentGame(); }
  ResourceManager& wallet() { return game().Get<ResourceManager>(); }
  bool Shown(const std::string& path) {
    const engine::Node* node = game().Canvas().Find(path);
    return node && node->ActiveInHierarchy();
  }

  // A new player past the privacy popup, the tutorial already behind them, at the hub.
  void BootToTheHub() {
    harness.Boot();
    ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
    for (int step = static_cast<int>(TutorialType::Greeting); step <= static_cast<int>(TutorialType::RouletteSpinButton);
         ++step) {
      game().Get<TutorialProvider>().CompleteTutorial(static_cast<TutorialType>(step));
    }
    Tap(game().Canvas(), "LoadCanvas/PrivacyPoliticsPopup/content/acceptButton");
    ASSERT_TRUE(game().AdvanceUntil([&] { return Shown("Main") && !Shown("LoadCanvas"); }, 10));
  }

  GameHarness harness;
};

TEST_F(EnergyScenarioTest, EnergyBoughtWithCrystalsThroughThePopupReachesTheSave) {
  BootToTheHub();
  wallet().Add(ResourceType::Energy, -98);  // spun down to 2
  const int crystals = wallet().Crystals();
  game().Bus().Publish(ChangeScreenMessage{ScreenId::NotEnoughEnergy, true});  // as the wheel opens it
  ASSERT_TRUE(game().AdvanceUntil([&] { return Shown("NotEnoughEnergy//EnergyItemView_0/button"); }, 5));

  Tap(game().Canvas(), "NotEnoughEnergy//EnergyItemView_0/button");  // the shipped 10 for 5
  EXPECT_EQ(wallet().Energy(), 12);
  EXPECT_EQ(wallet().Crystals(), crystals - 5);
  EXPECT_FALSE(Shown("NotEnoughEnergy"));

  ASSERT_TRUE(harness.Quit());
  const auto save = harness.StoredSave();
  ASSERT_TRUE(save);
  EXPECT_EQ(save->resourcesValues.at(ResourceType::Energy), 12);
  EXPECT_EQ(save->resourcesValues.at(ResourceType::Crystals), crystals - 5);
}

TEST_F(EnergyScenarioTest, APlayerAt40Of100BackAfterTheServerClockMoved30MinutesFinds46) {
  BootToTheHub();
  // The manual clock runs ahead of the server's real one; coming back to the game fetches the
  // server's time again, so the drop below full is stamped on it.
  game().Get<ScreensListener>().OnApplicationFocus(true);
  ASSERT_TRUE(harness.WaitFor<DateTimeLoaderMessage>(5));
  wallet().Add(ResourceType::Energy, -60);
  ASSERT_EQ(wallet().Energy(), 40);
  ASSERT_TRUE(harness.Quit());

  harness.SetServerClockOffset(30 * 60);
  harness.Restart();
  ASSERT_TRUE(harness.WaitFor<LoadSavesReques>());
  EXPECT_EQ(wallet().Energy(), 46) << "six 300 s intervals, one unit each";

  harness.Advance(300.5);
  EXPECT_EQ(wallet().Energy(), 47) << "the seventh ends within the next five minutes";
  EXPECT_TRUE(harness.Quit());
}

}  // namespace
