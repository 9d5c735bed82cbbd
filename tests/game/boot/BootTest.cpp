// The whole boot, end to end: the real game against a real server over HTTP, on the manual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Text.h"
#include "game/app/Headless.h"
#include "protocol/ResourceType.h"
#include "game/core/ResourcesSettings.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserData.h"
#include "game/core/UserStorageLoader.h"
#include "game/startup/LoadCanvas.h"
#include "game/core/LoadedDataProvider.h"
#include "game/startup/MainSceneLoader.h"
#include "game/core/StartupMessages.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/support/CharacterRecords.h"
#include "tests/game/support/ContentCopy.h"
#include "tests/game/support/GameHarness.h"

namespace {

using ::testing::Contains;
using ::testing::Pair;

const std::string kPrivacyKey = std::string("_") + MainSceneLoader::PrivacyPolicyStatusKey + "_";

// What the shipped starting amounts give a new player.
std::map<ResourceType, int> SeededWallet(Game& game) {
  const auto& start = game.Get<ResourcesSettings>();
  return {{ResourceType::Money, start.Dollars}, {ResourceType::Energy, start.Energy},
          {ResourceType::Crystals, start.Crystals}};
}

// Accepts the privacy popup as its accept button does.
void AcceptPrivacy(Game& game) {
  IntStorage<std::string>(game.Bus(), "").Set(MainSceneLoader::PrivacyPolicyStatusKey, 1);
  game.Bus().Publish(LoadMainSceneMessage{});
}

TEST(BootTest, ANewPlayerStopsAtThePrivacyPopup) {
  GameHarness harness;
  harness.Boot();
  ASSERT_TRUE(harness.WaitForLog("LoadScreens ended"));
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());

  const auto& lines = harness.Trace().Lines();
  EXPECT_TRUE(harness.Trace().Contains("log: Загрузка завершена!"));
  EXPECT_FALSE(harness.Trace().Contains("LoadMainSceneMessage"));
  // What the loading routine imposes; the loaders in between answer in any order.
  EXPECT_TRUE(IsSubsequence(lines, {"AnalyticEventMessage LoadingGameComplete 2", "LoadGameProgressMessage 0.01 0.5",
                                    "AnalyticEventMessage LoadingGameComplete 1", "DateTimeLoaderMessage true",
                                    "LoadGameProgressMessage 0.9 30", "LoadSavesReques", "log: LoadScreens ended",
                                    "LoadGameProgressMessage 1 1", "AnalyticEventMessage LoadingGameComplete 4",
                                    "log: Scene \"Main\" loaded", "ShowPrivacyPolicyPopup",
                                    "AnalyticEventMessage LoadingGameComplete 5"}));
  EXPECT_TRUE(IsSubsequence(lines, {"AnalyticEventMessage LoadingGameComplete 3", "HandshakeRequest",
                                    "log: Загрузка завершена!", "ServerDataLoadedRequest",
                                    "LoadGameProgressMessage 0.9 30"}));
  EXPECT_TRUE(
      IsSubsequence(lines, {"RemoteShopLoadRequest", "ShopItemsLoadedRequest", "LoadGameProgressMessage 0.9 30"}));
  EXPECT_EQ(harness.Trace().Count("LoadSavesReques"), 1);

  // The new player's empty record got the starting wallet; the bar ends full and stays up.
  ASSERT_TRUE(harness.DownloadedSave());
  EXPECT_EQ(*harness.DownloadedSave(), UserStorage{});
  EXPECT_EQ(UserStaticStorage::Current()->resourcesValues, SeededWallet(harness.CurrentGame()));
  harness.Advance(1.0);
  const engine::Text* progressText = harness.CurrentGame().Canvas().Find<engine::Text>("LoadCanvas/progressText");
  ASSERT_NE(progressText, nullptr);
  EXPECT_EQ(progressText->text, "100%");
  EXPECT_FALSE(harness.CurrentGame().Get<LoadCanvas>().IsDestroyed());
  EXPECT_TRUE(harness.Quit());
}

// The starting wallet is seeded silently; quitting still puts it on the server.
TEST(BootTest, ANewPlayerWhoQuitsAtThePrivacyPopupKeepsTheSeededWallet) {
  GameHarness harness;
  Game& first = harness.Boot();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  const std::string player = harness.PlayerId();
  const auto seeded = SeededWallet(first);
  ASSERT_TRUE(harness.Quit());

  harness.Restart();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  EXPECT_EQ(harness.PlayerId(), player);
  ASSERT_TRUE(harness.DownloadedSave());
  EXPECT_EQ(harness.DownloadedSave()->resourcesValues, seeded);
}

TEST(BootTest, APlayerWhoAcceptedPrivacyGoesStraightIntoTheGame) {
  GameHarness harness;
  harness.Boot();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  ASSERT_TRUE(harness.Quit());

  UserStorage save;
  save.intValues[kPrivacyKey] = 1;
  save.resourcesValues[ResourceType::Crystals] = 7;
  harness.StoreSave(save);

  harness.Restart();
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  EXPECT_FALSE(harness.Trace().Contains("ShowPrivacyPolicyPopup"));
  EXPECT_TRUE(IsSubsequence(harness.Trace().Lines(), {"log: Scene \"Main\" loaded", "LoadMainSceneMessage",
                                                      "AnalyticEventMessage LoadingGameComplete 5"}));
  EXPECT_EQ(harness.DownloadedSave(), save);
  // The stored amount is kept, not re-seeded.
  EXPECT_EQ(harness.CurrentGame().Get<UserData>().Resources.Get(ResourceType::Crystals, false), 7);
  EXPECT_TRUE(harness.CurrentGame().Get<LoadCanvas>().IsDestroyed());
  EXPECT_EQ(harness.CurrentGame().Canvas().Find("LoadCanvas"), nullptr);
  const engine::Node* main = harness.CurrentGame().Canvas().Find("Main");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->ActiveInHierarchy());
}

// The first run accepts the policy (its uploads go out), then changes the wallet during the pause
// between uploads: only the quit can get that change to the server.
TEST(BootTest, ASecondRunIsTheSamePlayerAndReadsBackWhatTheFirstSaved) {
  GameHarness harness;
  Game& first = harness.Boot();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  const std::string player = harness.PlayerId();
  ASSERT_FALSE(player.empty());

  AcceptPrivacy(first);
  // Every first-start write queues an upload of its own, 5 s apart: the queue takes a while to drain.
  ASSERT_TRUE(first.AdvanceUntil([&] { return !first.Get<UserStorageLoader>().HasPendingUploads(); },
                                 GameHarness::BootLimit));
  const std::optional<UserStorage> accepted = harness.StoredSave();
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->intValues.at(kPrivacyKey), 1);
  first.Get<UserData>().Resources.Set(ResourceType::Money, true, 123);
  const UserStorage expected = *UserStaticStorage::Current();
  const double quitAt = first.Loop().Time();
  ASSERT_TRUE(harness.Quit());
  EXPECT_LT(first.Loop().Time() - quitAt, 1.0);  // the quit did not wait out the pause
  EXPECT_EQ(harness.StoredSave(), expected);

  harness.Restart();
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  EXPECT_EQ(harness.PlayerId(), player);
  EXPECT_EQ(harness.DownloadedSave(), expected);
  EXPECT_THAT(UserStaticStorage::Current()->resourcesValues, Contains(Pair(ResourceType::Money, 123)));
  EXPECT_FALSE(harness.Trace().Contains("ShowPrivacyPolicyPopup"));
}

// The authored Anna in a copy of the shipped content: her file sorts first, so she is played.
class ContentWithCharacter {
 public:
  ContentWithCharacter() { characters.Write("01_Anna.json", kAnnaFile); }

  ContentCopy dir;
  CharacterFiles characters{dir.Path()};
};

// By the end of loading the content store holds the played character with its pictures, and
// the catalogue from the server.
TEST(BootTest, LoadingFillsTheContentStore) {
  ContentWithCharacter content;
  GameHarness harness(content.dir.Path());
  harness.Boot();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());

  const auto& store = harness.CurrentGame().Get<LoadedDataProvider>();
  const auto& items = store.GetLoadedContent("Anna");
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].preview.path, "Art/A1p.svg");
  EXPECT_EQ(items[1].content.path, "Art/A2.svg");
  ASSERT_EQ(store.GetLoadedAnimatedContent("Anna").size(), 1u);
  EXPECT_EQ(store.GetCharacterBackgrounds("Anna"),
            (std::vector<engine::Sprite>{{"Art/Anna/Room1.svg"}, {"Art/Anna/Room2.svg"}}));
  EXPECT_FALSE(store.GetShopData().items.empty());
  EXPECT_TRUE(IsSubsequence(harness.Trace().Lines(), {"MainLoadedContentRequest Anna 4 items",
                                                      "MainLoadedBackgroundRequest Anna 2 slots 0 filled",
                                                      "DateTimeLoaderMessage true",
                                                      "MainLoadedContentRequest Anna 4 items with pictures",
                                                      "LoadSavesReques"}));
}

// The executable's path: its own in-process server, with the database in the data folder, so the
// next run there is the same player.
TEST(BootTest, HeadlessRunsKeepTheirPlayerInTheDataFolder) {
  engine::TempDir data;
  const GameOptions options{.contentDir = HEARTLINE_CONTENT_DIR, .dataDir = data.Path()};
  std::vector<std::string> handshakes;
  for (int run = 0; run < 2; ++run) {
    Game game(options);
    auto watch = game.Bus().Subscribe<HandshakeRequest>([&](const HandshakeRequest& m) {
      handshakes.push_back(nlohmann::json::parse(m.message).at("user_id").get<std::string>());
    });
    EXPECT_EQ(RunHeadless(game), 0);
  }
  EXPECT_TRUE(std::filesystem::exists(data / "heartline.db"));
  ASSERT_EQ(handshakes.size(), 2u);
  EXPECT_EQ(handshakes[0], handshakes[1]);
}

// Without a server (nothing ever listens on port 0) the boot never finishes, and the headless run
// says so.
TEST(BootTest, HeadlessRunFailsWhenTheBootCannotFinish) {
  engine::TempDir data;
  Game game({.contentDir = HEARTLINE_CONTENT_DIR, .dataDir = data.Path(), .serverUrl = "http://127.0.0.1:0"});
  EXPECT_EQ(RunHeadless(game, 10.0), 1);
  EXPECT_LE(game.Loop().Time(), 10.0 + Game::FrameStep);
}

}  // namespace
