// Quitting waits for the save on game time that runs as it always does: in frames of their usual
// length, the uploads spaced and the server clock ticking at its pace, for a bounded while.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/data/DateTime.h"
#include "engine/log/Log.h"
#include "game/app/Game.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/StartupMessages.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserStorage.h"
#include "game/core/UserStorageLoader.h"
#include "game/startup/MainSceneLoader.h"
#include "tests/game/support/FirstRun.h"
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

// A player whose uploads are all refused quits with progress the server never got; the next start,
// with the server taking uploads again, has it on the server and on screen.
TEST(QuitTest, ProgressTheServerRefusedReachesItOnTheNextStart) {
  GameHarness harness;
  FirstRun run(harness);
  Game& game = harness.Boot();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  game.Get<UserStorageLoader>().accessToken = "expired-token";  // the server refuses every upload
  run.TapWhenShown("LoadCanvas/PrivacyPoliticsPopup/content/acceptButton");
  run.TapWhenShown("Tutorial/backgroundButton");  // the greeting
  ASSERT_TRUE(run.WaitShown(FirstRun::TutorialMask));
  EXPECT_FALSE(harness.Quit());
  const auto hasTheProgress = [](const std::optional<UserStorage>& save) {
    const std::string privacy = std::string("_") + MainSceneLoader::PrivacyPolicyStatusKey + "_";
    return save && save->intValues.contains(privacy) && save->intValues.contains("tutorial_Greeting_");
  };
  ASSERT_FALSE(hasTheProgress(harness.StoredSave()));

  harness.Restart();
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  harness.Advance(0.5);
  EXPECT_TRUE(hasTheProgress(harness.StoredSave()));
  EXPECT_TRUE(hasTheProgress(harness.DownloadedSave()));
  EXPECT_FALSE(run.Shown("LoadCanvas/PrivacyPoliticsPopup"));
  EXPECT_TRUE(run.Shown(FirstRun::TutorialMask)) << "the tutorial goes on after the greeting";
}

}  // namespace
