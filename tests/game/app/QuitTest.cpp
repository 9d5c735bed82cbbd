// Quitting waits for the save on game time that runs as it always does: in frames of their usual
// length, the uploads spaced and the server clock ticking at its pace, for a bounded while.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/data/DateTime.h"
#include "engine/log/Log.h"
#include "game/app/Game.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/StartupMessages.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserStorage.h"
#include "game/core/UserStorageLoader.h"
#include "tests/game/support/GameHarness.h"

namespace {

int FailedUploads(const engine::LogCapture& log) {
  const auto texts = log.Texts();
  return static_cast<int>(std::ranges::count_if(
      texts, [](const std::string& text) { return text.starts_with("Error: Ошибка сохранения: "); }));
}

TEST(QuitTest, AServerThatRefusesEveryUploadGetsThemSpacedAndTheClockKeepsItsPace) {
  GameHarness harness;
  Game& game = harness.Boot();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  auto& saves = game.Get<UserStorageLoader>();
  saves.accessToken = "expired-token";  // the server refuses every upload from here on
  IntStorage<std::string>(game.Bus(), "quit").Set("a", 1);
  game.Advance(1.0);  // its upload has failed; the next try waits out the pause

  const engine::LogCapture log;
  const double quitAt = game.Loop().Time();
  const engine::DateTime clockAt = DataTimeLoader::CurrentTime();
  EXPECT_FALSE(harness.Quit());

  const double waited = game.Loop().Time() - quitAt;
  EXPECT_GE(waited, Game::QuitWait - Game::FrameStep);
  EXPECT_LE(waited, Game::QuitWait + Game::FrameStep);
  const int uploads = FailedUploads(log);
  EXPECT_GE(uploads, 2);
  EXPECT_LE(uploads, static_cast<int>(Game::QuitWait / saves.saveInterval) + 1);
  EXPECT_LE((DataTimeLoader::CurrentTime() - clockAt).TotalSeconds(), std::ceil(waited));
}

TEST(QuitTest, EndsAsSoonAsTheNewestRecordIsStored) {
  GameHarness harness;
  Game& game = harness.Boot();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  IntStorage<std::string> values(game.Bus(), "quit");
  // Each write queues an upload of its own, 5 s apart; only the last record matters.
  for (int i = 1; i <= 3; ++i) values.Set("a", i);
  game.Advance(1.0);
  values.Set("a", 4);
  const UserStorage newest = *UserStaticStorage::Current();

  const double quitAt = game.Loop().Time();
  EXPECT_TRUE(harness.Quit());
  EXPECT_LT(game.Loop().Time() - quitAt, 1.0);
  EXPECT_EQ(harness.StoredSave(), newest);
}

}  // namespace
