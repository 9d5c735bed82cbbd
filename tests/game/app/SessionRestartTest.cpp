// A session restart sends the record first, then boots again from the start on the same game:
// the new session reads the server's record, and nothing of the old one is left on the canvas.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/automation/AutomationDriver.h"
#include "engine/ui/Canvas.h"
#include "game/app/AutomationMode.h"
#include "game/app/Game.h"
#include "game/core/StartupMessages.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserStorage.h"
#include "game/core/UserStorageLoader.h"
#include "tests/game/support/FirstRun.h"
#include "tests/game/support/GameHarness.h"

namespace {

// Game seconds, used both as the deadline for a restart to happen and as the span over which none
// may. It is shorter than the 60 s save interval set below, so a restart that waited out that
// pause would miss it.
constexpr double RestartLimit = 30;

// Counts the node itself and then every descendant by recursion, so a second node of the same name
// left anywhere in the tree gives 2, which a lookup of a single node would not reveal.
int CountNodes(const engine::Node& node, const std::string& name) {
  int count = node.name == name ? 1 : 0;
  for (std::size_t i = 0; i < node.ChildCount(); ++i) count += CountNodes(node.Child(i), name);
  return count;
}

TEST(SessionRestartTest, TheNewSessionBootsFromTheRecordSentBeforeIt) {
  GameHarness harness;
  FirstRun run(harness);
  run.BootReturningPlayer();
  Game& game = harness.CurrentGame();
  game.Get<UserStorageLoader>().saveInterval = 60;  // a pause the restart must not wait out
  IntStorage<std::string>(game.Bus(), "restart").Set("mark", 7);

  game.Bus().Publish(RestartSessionRequest{});
  game.Bus().Publish(RestartSessionRequest{});  // asked twice: one restart
  // The first boot is session 1, so a count of 2 means the new session has begun. The loop stops
  // at that moment, before the save is loaded.
  ASSERT_TRUE(game.AdvanceUntil([&] { return game.SessionCount() == 2; }, RestartLimit));

  // An unset key reads as 0, which shows that the value in memory went with the old session. The 7
  // found after the boot can then only come from the stored record.
  EXPECT_EQ(IntStorage<std::string>(game.Bus(), "restart").Get("mark"), 0) << "read before the new boot loaded it";
  ASSERT_TRUE(run.WaitShown("Main", GameHarness::BootLimit));
  EXPECT_EQ(IntStorage<std::string>(game.Bus(), "restart").Get("mark"), 7);
  EXPECT_EQ(CountNodes(game.Canvas(), "Main"), 1) << "the old session's hub is gone";
  // Gives the duplicate request time to cause a third session if it had been queued rather than
  // merged.
  game.Advance(RestartLimit);
  EXPECT_EQ(game.SessionCount(), 2);
}

TEST(SessionRestartTest, WaitsWhileTheServerRefusesTheRecord) {
  GameHarness harness;
  FirstRun run(harness);
  run.BootReturningPlayer();
  Game& game = harness.CurrentGame();
  game.Get<UserStorageLoader>().accessToken = "expired-token";  // every upload is refused
  IntStorage<std::string>(game.Bus(), "restart").Set("mark", 7);

  game.Bus().Publish(RestartSessionRequest{});
  // The same span in which the other test's restart succeeds, here with the upload refused
  // throughout.
  game.Advance(RestartLimit);
  EXPECT_EQ(game.SessionCount(), 1) << "a restart now would boot from a record without the change";
  EXPECT_EQ(IntStorage<std::string>(game.Bus(), "restart").Get("mark"), 7);
}

TEST(SessionRestartTest, TheAutomationsKeysReachTheGame) {
  GameHarness harness;
  Game& game = harness.Boot();
  AutomationMode mode(game);
  engine::AutomationDriver driver(mode);
  // Each key ends with a semicolon, so the order and the borders between names both show in one
  // string.
  std::string heard;
  const engine::Subscription listening =
      game.Bus().Subscribe<KeyPressedMessage>([&](const KeyPressedMessage& m) { heard += m.key + ";"; });

  EXPECT_EQ(driver.Handle(R"({"cmd":"key","name":"F12"})"), R"({"ok":true})");
  EXPECT_EQ(driver.Handle(R"({"cmd":"key","name":"A"})"), R"({"ok":true})");
  EXPECT_EQ(heard, "F12;A;");
}

}  // namespace
