// The automation host's swipes reach the game's swipe detector, where views take them from; its
// screenshots leave nothing behind in memory.
#include "game/app/AutomationMode.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <filesystem>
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

// What the heap holds for the program: in its arenas and in blocks of their own mappings.
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

TEST(AutomationModeTest, AScreenshotKeepsNoneOfItsPicturesInMemory) {
  if (HeapInUse() == 0) GTEST_SKIP() << "this heap (a sanitizer's) tells nothing of its use";
  engine::TempDir data;
  Game game({.contentDir = HEARTLINE_CONTENT_DIR, .dataDir = data.Path()});
  game.Start();
  game.Advance(0.5);  // the loading screen, with its pictures
  AutomationMode mode(game);

  const std::size_t before = HeapInUse();
  ASSERT_TRUE(mode.Screenshot((data.Path() / "loading.png").string()));
  EXPECT_TRUE(std::filesystem::exists(data.Path() / "loading.png"));
  // One canvas-sized picture alone is 8 MB.
  constexpr std::size_t Slack = 2u << 20;
  EXPECT_LT(HeapInUse(), before + Slack);
}

}  // namespace
