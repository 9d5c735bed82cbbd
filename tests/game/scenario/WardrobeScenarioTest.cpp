// The wardrobe in a whole game against a real server, tapped as a finger would: a cloth bought
// with money is put on during the change of clothes, the main screen comes back counting it, and
// the next run finds her still wearing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "game/characters/NpcController.h"
#include "game/core/ResourceManager.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserStorage.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/FirstRun.h"
#include "tests/game/support/GameHarness.h"

namespace {

constexpr const char* Figure = "LocationRoom/mainSceneRoom/CharacterView/characterSkeletonAnimation";

class WardrobeScenarioTest : public ::testing::Test {
 protected:
  Game& game() { return harness.CurrentGame(); }
  bool Shown(const std::string& path) {
    const engine::Node* node = game().Canvas().Find(path);
    return node && node->ActiveInHierarchy();
  }
  void TapWhenShown(const std::string& path) {
    ASSERT_TRUE(game().AdvanceUntil([&] { return Shown(path); }, 10)) << path;
    Tap(game().Canvas(), path);
  }
  std::string Skin() { return game().Canvas().Find<engine::SkeletonAnimation>(Figure)->Skin(); }
  std::string WardrobeProgress() { return game().Canvas().Find<engine::Text>("Main//wardrobeSliderText")->text; }

  // A player with the privacy policy accepted and the whole tutorial behind her, in the hub.
  void BootPastTheTutorial() { FirstRun(harness).BootReturningPlayer(); }

  // From the hub with nothing selected: her view, then the wardrobe.
  void OpenTheWardrobe() {
    TapWhenShown("Main/characterButton");
    TapWhenShown("Main/wardrobeButton");
    ASSERT_TRUE(Shown("Wardrobe"));
  }

  GameHarness harness;
};

TEST_F(WardrobeScenarioTest, AClothBoughtAndWornIsStillWornAfterARestart) {
  BootPastTheTutorial();
  const NpcSettings character = game().Get<NpcController>().GetNpcSettings().front();  // outlives the run
  const auto forMoney = std::ranges::find_if(character.clothes.begin() + 1, character.clothes.end(), [](const auto& c) {
    return c.resourceType == ResourceType::Money && c.price > 0;
  });
  ASSERT_NE(forMoney, character.clothes.end()) << "the shipped wardrobe sells a cloth for money";
  const ClothItem cloth = *forMoney;
  const ClothItem& outfit = character.clothes.front();
  const std::string total = std::to_string(character.clothes.size());
  auto& wallet = game().Get<ResourceManager>();
  wallet.SetDollars(cloth.price);
  EXPECT_EQ(Skin(), outfit.skinName);

  OpenTheWardrobe();
  EXPECT_EQ(WardrobeProgress(), "1/" + total);
  TapWhenShown("Wardrobe//" + cloth.id + "/buyButton");
  EXPECT_EQ(wallet.Dollars(), 0);
  EXPECT_FALSE(Shown("Main"));
  EXPECT_FALSE(Shown("Wardrobe"));
  harness.Advance(1.4);
  EXPECT_FALSE(Shown("Main")) << "she is still changing";
  EXPECT_EQ(Skin(), cloth.skinName);
  harness.Advance(0.15);
  EXPECT_TRUE(Shown("Main"));
  EXPECT_TRUE(Shown("Main/wardrobeButton")) << "the portrait hub comes back with its controls";
  EXPECT_EQ(WardrobeProgress(), "2/" + total) << "the hub counts the new cloth";

  harness.Restart();
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  harness.Advance(0.1);
  EXPECT_EQ(Skin(), cloth.skinName) << "she wears it in the new run";
  const auto saved = harness.StoredSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->intValues.at("available_content_" + cloth.id + "_"), 2);
  EXPECT_EQ(saved->intValues.at("available_content_" + outfit.id + "_"), 1);

  OpenTheWardrobe();
  EXPECT_TRUE(Shown("Wardrobe//" + cloth.id + "/unequipImage"));
  EXPECT_FALSE(Shown("Wardrobe//" + cloth.id + "/buyButton"));
  EXPECT_TRUE(Shown("Wardrobe//" + outfit.id + "/equipButton"));
  EXPECT_EQ(game().Get<ResourceManager>().Dollars(), 0) << "paid once";
  EXPECT_TRUE(harness.Quit());
}

}  // namespace
