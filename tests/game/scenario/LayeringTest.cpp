// What covers what in a whole game, read off the rendered frame: each popup's dim lies beneath
// what it frames, and the character stands in front of her flat. A wrong draw order leaves the
// taps alone here (the dims and the flat take none), so only the picture shows it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/core/StartupMessages.h"
#include "game/screens/ScreenMessages.h"
#include "game/tutorial/TutorialProvider.h"
#include "tests/game/screens/Tap.h"
#include "tests/game/support/GameHarness.h"

namespace {

class LayeringTest : public ::testing::Test {
 protected:
  Game& game() { return harness.CurrentGame(); }
  engine::Node& Node(const std::string& path) {
    engine::Node* node = game().Canvas().Find(path);
    if (!node) throw std::runtime_error("not found: " + path);
    return *node;
  }
  bool Shown(const std::string& path) {
    const engine::Node* node = game().Canvas().Find(path);
    return node && node->ActiveInHierarchy();
  }
  engine::Color PixelAt(engine::Vec2 point) {
    renderer.Render(game().Canvas().Render());
    return renderer.PixelAt(static_cast<int>(point.x), static_cast<int>(point.y));
  }

  // A point just inside the framed node's left edge, clear of its words, must look the same with
  // the dim gone: the dim is beneath it. The dim must show there once the framed node is gone.
  void ExpectDimBeneath(const std::string& dimPath, const std::string& framedPath) {
    SCOPED_TRACE(framedPath);
    engine::Node& dim = Node(dimPath);
    engine::Node& framed = Node(framedPath);
    ASSERT_TRUE(framed.ActiveInHierarchy());
    const engine::Rect rect = framed.WorldRect();
    const engine::Vec2 probe{rect.x + 20, rect.y + rect.h / 2};
    const engine::Color seen = PixelAt(probe);
    dim.active = false;
    const engine::Color undimmed = PixelAt(probe);
    framed.active = false;
    const engine::Color bare = PixelAt(probe);
    dim.active = true;
    const engine::Color dimmedBare = PixelAt(probe);
    framed.active = true;
    ASSERT_NE(dimmedBare, bare) << "the dim lies over the probe";
    EXPECT_EQ(seen, undimmed) << "the dim is drawn over " << framedPath;
  }

  GameHarness harness;
  engine::SoftwareRenderer renderer{engine::RenderAssets{HEARTLINE_CONTENT_DIR}};
};

TEST_F(LayeringTest, EachPopupsDimLiesBeneathWhatItFrames) {
  harness.Boot();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  ExpectDimBeneath("LoadCanvas/PrivacyPoliticsPopup/background", "LoadCanvas/PrivacyPoliticsPopup/content");

  Tap(game().Canvas(), "LoadCanvas/PrivacyPoliticsPopup/content/acceptButton");
  ASSERT_TRUE(game().AdvanceUntil([&] { return Shown("Tutorial/dialogueObject"); }, 10));
  ExpectDimBeneath("Tutorial/backgroundButton", "Tutorial/dialogueObject");  // the greeting's hint

  game().Bus().Publish(ChangeScreenMessage{ScreenId::NotEnoughEnergy, true});
  ExpectDimBeneath("NotEnoughEnergy/background", "NotEnoughEnergy/panel");
  game().Bus().Publish(ChangeScreenMessage{ScreenId::NotEnoughEnergy, false});

  game().Bus().Publish(ChangeScreenMessage{ScreenId::InternetConnection, true});
  ExpectDimBeneath("InternetConnection/background", "InternetConnection/panel");
  EXPECT_TRUE(harness.Quit());
}

TEST_F(LayeringTest, SheStandsInFrontOfHerFlat) {
  harness.Boot();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  for (TutorialType step : {TutorialType::Greeting, TutorialType::ChooseGirl, TutorialType::MainUpgradeButton,
                            TutorialType::MainGalleryButton, TutorialType::MainRouletteButton}) {
    game().Get<TutorialProvider>().CompleteTutorial(step);
  }
  Tap(game().Canvas(), "LoadCanvas/PrivacyPoliticsPopup/content/acceptButton");
  const std::string figurePath = "LocationRoom/mainSceneRoom/CharacterView/characterSkeletonAnimation";
  ASSERT_TRUE(game().AdvanceUntil([&] { return Shown(figurePath) && !Shown("LoadCanvas"); }, 10));
  engine::Node& figure = Node(figurePath);
  const engine::Rect rect = figure.WorldRect();
  const engine::Vec2 probe{rect.x + rect.w / 2, rect.y + rect.h / 2};

  const engine::Color seen = PixelAt(probe);
  figure.active = false;
  EXPECT_NE(PixelAt(probe), seen) << "nothing of her shows";
  EXPECT_TRUE(harness.Quit());
}

}  // namespace
