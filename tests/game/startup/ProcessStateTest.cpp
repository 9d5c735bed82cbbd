// The save record, the server clock, the language and the named nodes are kept once per process:
// a game must neither see what an earlier one left there nor leave its own behind for whatever
// the process makes next (another game, a set of services in a test or a simulation).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/Node.h"
#include "game/app/Game.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/StartupMessages.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserStorage.h"
#include "game/screens/LocalizationProvider.h"
#include "game/screens/TransformsRegistry.h"
#include "tests/engine/data/TempDir.h"

namespace {

constexpr const char* kKey = "ProcessStateTest.leftOver";

void ExpectANewProcess() {
  EXPECT_TRUE(DataTimeLoader::CurrentTime().IsDefault()) << "the server clock";
  EXPECT_EQ(LocalizationProvider::Language(), GameLanguage::English);
  EXPECT_EQ(TransformsRegistry::Get(kKey), nullptr) << "the named nodes";
  EXPECT_EQ(*UserStaticStorage::Current(), UserStorage{}) << "the save record";
}

TEST(ProcessStateTest, AGameNeitherSeesNorLeavesAnotherRunsState) {
  engine::TempDir dir;
  const GameOptions options{.contentDir = HEARTLINE_CONTENT_DIR, .dataDir = dir / "data"};
  engine::Node outlivesTheRun("outlivesTheRun");
  std::optional<Game> game(std::in_place, options);
  bool booted = false;
  const engine::Subscription watch =
      game->Bus().Subscribe<ShowPrivacyPolicyPopup>([&](const ShowPrivacyPolicyPopup&) { booted = true; });
  game->Start();
  ASSERT_TRUE(game->AdvanceUntil([&] { return booted; }, 120));
  ASSERT_FALSE(DataTimeLoader::CurrentTime().IsDefault());  // the server's time came
  LocalizationProvider::SetLanguage(GameLanguage::Russian);
  TransformsRegistry::Register(outlivesTheRun, kKey);
  IntStorage<std::string>(game->Bus(), "").Set("left_over", 1);
  ASSERT_TRUE(game->Quit());

  game.reset();
  {
    SCOPED_TRACE("after the game ended");
    ExpectANewProcess();
    EXPECT_TRUE(LocalizationProvider::GetAvaliableLanguages().empty()) << "the translation tables";
  }

  // Left by something the process made in between; the next game must not see it either.
  LocalizationProvider::SetLanguage(GameLanguage::Russian);
  TransformsRegistry::Register(outlivesTheRun, kKey);
  UserStaticStorage::Current()->intValues["_left_over_"] = 1;
  game.emplace(options);
  SCOPED_TRACE("when the next game is made");
  ExpectANewProcess();
}

}  // namespace
