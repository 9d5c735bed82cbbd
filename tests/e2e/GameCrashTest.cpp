// The game's save uploader across a crash of its server: heartline-server is killed while uploads
// are pending, the player goes on playing, the server comes back on the same database and port,
// and the uploads that failed meanwhile leave the game's current record on it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/log/Log.h"
#include "game/app/Game.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserStorage.h"
#include "game/core/UserStorageJson.h"
#include "game/core/UserStorageLoader.h"
#include "game/core/StartupMessages.h"
#include "tests/e2e/Player.h"
#include "tests/e2e/ServerProcess.h"
#include "tests/engine/data/TempDir.h"

namespace {

// Game seconds each stage may take. A new player's first start writes the save a dozen times and
// more, each write an upload of its own 5 s after the one before: settling takes a minute already.
constexpr double BootLimit = 120;
constexpr double SettleLimit = 120;
// Upload attempts the outage lasts for: more than changes are queued when it ends.
constexpr int OutageUploadTries = 10;

// The save the server holds for the player, read as the game reads it; none for a new player.
std::optional<UserStorage> StoredRecord(Player& player) {
  const auto text = player.Load();
  return text ? std::optional(UserStorageFromJsonText(*text)) : std::nullopt;
}

struct KillPoint {
  const char* name;
  bool firstUploadAnswered;  // false: the first upload is in flight when the server dies
};

// Test names show the point, not the bytes.
void PrintTo(const KillPoint& point, std::ostream* out) { *out << point.name; }

class GameCrashTest : public testing::TestWithParam<KillPoint> {};

TEST_P(GameCrashTest, UploadsThatFailedWhileTheServerWasDownLeaveTheCurrentRecordOnItOnceItIsBack) {
  engine::TempDir dir;
  const std::string db = "sqlite:" + (dir / "server.db").string();
  std::optional<ServerProcess> server(std::in_place, db);
  Game game({.contentDir = HEARTLINE_CONTENT_DIR, .dataDir = dir / "data", .serverUrl = server->BaseUrl()});
  bool atPrivacyPopup = false;
  const auto watch =
      game.Bus().Subscribe<ShowPrivacyPolicyPopup>([&](const ShowPrivacyPolicyPopup&) { atPrivacyPopup = true; });
  game.Start();
  ASSERT_TRUE(game.AdvanceUntil([&] { return atPrivacyPopup; }, BootLimit));
  auto& saves = game.Get<UserStorageLoader>();
  ASSERT_TRUE(saves.accessToken.has_value());
  ASSERT_TRUE(game.AdvanceUntil([&] { return !saves.isProcessingQueue; }, SettleLimit));  // the boot's uploads are done
  Player player(server->BaseUrl(), *saves.accessToken);

  int writes = 0;
  // A saved write, as the game's own storages make them: each queues an upload.
  const auto write = [&] {
    ++writes;
    IntStorage<std::string>(game.Bus(), "crash").Set("write_" + std::to_string(writes), writes);
  };
  write();  // its upload goes out at once
  if (GetParam().firstUploadAnswered) {
    game.Advance(1);  // answered: the uploader sits in its pause
    ASSERT_EQ(StoredRecord(player), *UserStaticStorage::Current());
    write();
    write();
  }
  ASSERT_TRUE(saves.HasPendingUploads());

  const std::uint64_t killedAt = engine::Log::NextIndex();
  const int port = server->Port();
  server->Kill();
  write();  // the player goes on playing
  write();
  // Long enough for every queued change to fail more than once: each failed upload is tried again
  // after the pause, none is dropped. The last change is made before this, so no later upload
  // can carry it instead.
  game.Advance(OutageUploadTries * saves.saveInterval);
  EXPECT_TRUE(engine::Log::Contains("Ошибка сохранения", killedAt));
  ASSERT_TRUE(saves.HasPendingUploads());

  server.emplace(db, port);
  ASSERT_TRUE(game.AdvanceUntil([&] { return !saves.HasPendingUploads(); }, SettleLimit));
  // Read with the token the game got before the crash.
  EXPECT_EQ(StoredRecord(player), *UserStaticStorage::Current());
}

std::string KillPointName(const testing::TestParamInfo<KillPoint>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(KillPoints, GameCrashTest,
                         testing::Values(KillPoint{"WithAnUploadInFlight", false}, KillPoint{"BetweenUploads", true}),
                         KillPointName);

}  // namespace
