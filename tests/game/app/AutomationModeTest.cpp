// The automation host's swipes reach the game's swipe detector, where views take them from.
#include "game/app/AutomationMode.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/automation/AutomationDriver.h"
#include "tests/engine/data/TempDir.h"

namespace {

TEST(AutomationModeTest, SwipesReachTheSwipeDetector) {
  engine::TempDir data;
  Game game({.contentDir = HEARTLINE_CONTENT_DIR, .dataDir = data.Path()});
  AutomationMode mode(game);
  std::vector<std::string> heard;
  engine::Subscription listening =
      game.Get<engine::SwipeDetector>().onSwipe.Add([&](engine::SwipeDirection d) { heard.emplace_back(engine::ToString(d)); });
  engine::AutomationDriver driver(mode);

  EXPECT_EQ(driver.Handle(R"({"cmd":"swipe","direction":"Left"})"), R"({"ok":true})");
  EXPECT_EQ(driver.Handle(R"({"cmd":"swipe","direction":"Right"})"), R"({"ok":true})");
  EXPECT_EQ(heard, (std::vector<std::string>{"Left", "Right"}));
  EXPECT_THROW(mode.Swipe("Up"), std::invalid_argument);
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
