// The real heartline executable under --automation: JSON lines into its stdin, one answer a line
// out of its stdout, through boot, save, screenshot, a missing node and quit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/engine/data/TempDir.h"
#include "tests/e2e/AutomationProcess.h"

namespace {

using Json = nlohmann::json;

TEST(AutomationTest, TheExecutableBootsAnswersEachCommandOnItsOwnLineAndExitsCleanlyOnQuit) {
  engine::TempDir dir;
  AutomationProcess game(dir / "data");

  const auto booted = game.Send({{"cmd", "wait"}, {"log", "LoadScreens ended"}, {"timeout", 30}});
  ASSERT_TRUE(booted);
  ASSERT_EQ(booted->value("ok", false), true) << booted->dump();
  EXPECT_GT(booted->value("time", 0.0), 0.0);

  const auto saved = game.Send({{"cmd", "save"}});
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->value("ok", false), true) << saved->dump();
  EXPECT_TRUE(saved->contains(Json::json_pointer("/save/resourcesValues/Money"))) << saved->dump();

  const auto png = dir / "boot.png";
  const auto shot = game.Send({{"cmd", "screenshot"}, {"file", png.string()}});
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->value("ok", false), true) << shot->dump();
  EXPECT_TRUE(IsScreenshot(png, 1080, 1920));

  const auto missing = game.Send({{"cmd", "get"}, {"path", "Nope"}});
  ASSERT_TRUE(missing);
  EXPECT_EQ(*missing, Json({{"ok", false}, {"error", "not found: Nope"}}));

  const auto quit = game.Send({{"cmd", "quit"}});
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->value("ok", false), true) << quit->dump();
  EXPECT_EQ(game.ExitCode(), std::optional(0));
}

}  // namespace
