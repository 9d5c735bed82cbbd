// The achievements in a whole game against a real server, tapped as a finger would: two beauty
// gifts bought on the upgrades screen raise Mila's gifts achievement two levels and light the
// hub's badge; the achievement screen collects both levels one at a time, their crystals fly to
// the counter, the badge goes out, and the next run finds the levels collected.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementsProvider.h"
#include "game/characters/NpcController.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserData.h"
#include "game/core/UserStorage.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/FirstRun.h"
#include "tests/game/support/GameHarness.h"

namespace {

constexpr const char* Gifts = "GiftsMilaBeauty";
constexpr const char* Badge = "Main/achievementButton/indicator";
const std::string Row = std::string("Achievement//") + Gifts;

class AchievementScenarioTest : public ::testing::Test {
 protected:
  Game& game() { return harness.CurrentGame(); }
  bool Shown(const std::string& path) { return run.Shown(path); }
  void TapWhenShown(const std::string& path) { run.TapWhenShown(path); }
  AchievementLogicBase& GiftsAchievement() { return *game().Get<AchievementsProvider>().allAchievementLogics.at(Gifts); }
  int Crystals() { return game().Get<UserData>().Resources.Get(ResourceType::Crystals, false); }

  // A player with the privacy policy accepted and the whole tutorial behind her, in the hub.
  void BootPastTheTutorial() { run.BootReturningPlayer(); }

  // From her view in the hub: the gift bought on the upgrades screen, the node it opens answered,
  // and back in her view.
  void BuyTheGift(const std::string& caption) {
    TapWhenShown("Main/upgradeButton");
    TapWhenShown("Upgrades//" + caption + "_Buy_Button");
    run.AnswerTheNode(0, false);
    ASSERT_TRUE(run.WaitShown("Main/achievementButton"));
  }

  // The gifts' row in the list's view, as a finger drags it there, and its collect button tapped.
  void Collect() {
    game().Canvas().Find<engine::ScrollView>("Achievement//rowsView")->ScrollBy({0, -10'000});
    TapWhenShown(Row + "/collectButton");
  }

  GameHarness harness;
  FirstRun run{harness};
};

TEST_F(AchievementScenarioTest, GiftsBoughtRaiseTheirAchievementWhoseLevelsTheScreenCollects) {
  BootPastTheTutorial();
  const BeautyUpgrade beauty = game().Get<NpcController>().GetNpcSettings().front().BeautyUpgrades;
  // Just enough for the first two gifts, put in silently so that no money achievement moves.
  game().Get<UserData>().Resources.Set(ResourceType::Money, false,
                                       beauty.upgrades.at(0).price + beauty.upgrades.at(1).price);
  TapWhenShown("Main/characterButton");
  EXPECT_FALSE(Shown(Badge));

  BuyTheGift(beauty.upgrades.at(0).caption);
  EXPECT_EQ(GiftsAchievement().GetLevel(), 1);
  EXPECT_TRUE(Shown(Badge));
  BuyTheGift(beauty.upgrades.at(1).caption);
  EXPECT_EQ(GiftsAchievement().GetLevel(), 2);

  const int crystals = Crystals();
  TapWhenShown("Main/achievementButton");
  ASSERT_TRUE(run.WaitShown("Achievement//rowsView"));
  Collect();
  EXPECT_TRUE(game().Canvas().Find<engine::Button>(Row + "/collectButton")->interactable)
      << "the second level waits still";
  harness.Advance(3.5);
  const auto* crystalsText = game().Canvas().Find<engine::Text>("Achievement//crystalsText");
  EXPECT_EQ(crystalsText->text, std::to_string(Crystals()));
  const int afterFirst = Crystals();
  EXPECT_GT(afterFirst, crystals);
  Collect();
  EXPECT_GT(Crystals(), afterFirst);
  harness.Advance(3.5);
  EXPECT_EQ(crystalsText->text, std::to_string(Crystals()));
  EXPECT_FALSE(GiftsAchievement().IsWaitingForReward());
  EXPECT_EQ(game().Canvas().Find<engine::Text>(Row + "//progressText")->text, "0/2") << "two gifts more to the last level";

  TapWhenShown("Achievement//backButton");
  ASSERT_TRUE(run.WaitShown("Main/achievementButton"));
  EXPECT_FALSE(Shown(Badge));

  harness.Restart();
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  EXPECT_EQ(GiftsAchievement().GetLevel(), 2);
  EXPECT_EQ(GiftsAchievement().GetLastRewardRecievedLevel(), 2);
  const auto saved = harness.StoredSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->intValues.at(std::string("achievement_") + Gifts + ".last.reward.received.level_"), 2);
  EXPECT_TRUE(harness.Quit());
}

}  // namespace
