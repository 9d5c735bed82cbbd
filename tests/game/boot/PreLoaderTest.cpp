// The loading routine: what it hands over, what it waits for, and in which order.
#include "game/startup/PreLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/di/Registry.h"
#include "engine/log/Log.h"
#include "engine/time/ManualFrameLoop.h"
#include "game/core/CoreMessages.h"
#include "game/core/UserStorage.h"
#include "game/screens/AudioDataProvider.h"
#include "game/core/StartupMessages.h"
#include "tests/game/support/CharacterRecords.h"
#include "tests/game/support/MessageTrace.h"

namespace {

using ::testing::ElementsAre;

// Loads a scene one frame after it was asked for, as an asynchronous load does.
class RecordingSceneLoader : public SceneLoader {
 public:
  // The name is taken by value because the coroutine is suspended for a frame before using it, and
  // a reference could outlive the caller's string. `loaded` therefore stays empty during the frame
  // of the request.
  engine::Routine LoadSceneAsync(std::string name) override {
    co_await engine::NextFrame();
    loaded.push_back(std::move(name));
  }
  void UnloadScene(const std::string&) override {}

  std::vector<std::string> loaded;
};

// A character with `items` content items (every second a video, with its moving version) and `flats` rooms.
NpcSettings CharacterWith(const std::string& id, int items, int flats) {
  // Ids and values follow from the index: CharacterWith("Anna", 3, 2) gives Anna_0 (photo, cost
  // 0), Anna_1 (video, cost 5) and Anna_2 (photo, cost 10), a moving version of Anna_1 alone, and
  // the rooms Anna_room_0 and Anna_room_1. Costs and rewards differ per item so that a mixed-up
  // copy shows in the comparisons.
  NpcSettings character = Character(id);
  for (int i = 0; i < items; ++i) {
    const std::string itemId = id + "_" + std::to_string(i);
    NpcContent item = Content(itemId, i * 5, ResourceType::Crystals, i % 2 ? ContentType::Video : ContentType::Photo);
    item.reward = {.count = i, .type = ResourceType::Money};
    character.content.push_back(item);
    if (i % 2) character.animatedContent.push_back(Moving(itemId));
  }
  for (int i = 0; i < flats; ++i) {
    const std::string room = id + "_room_" + std::to_string(i);
    character.FlatUpgrades.upgrades.push_back(Room(room, 10, "Art/" + room + ".png"));
  }
  return character;
}

class PreLoaderTest : public ::testing::Test {
 protected:
  // The character list has to be bound before Resolve asks for it, and Construct has to run before
  // a test calls Start.
  PreLoaderTest() {
    registry.BindExternal(registry);
    registry.Bind(std::vector<NpcSettings>{CharacterWith("Anna", 3, 2), CharacterWith("Bella", 2, 1)});
    preLoader.Construct(registry, registry.Resolve<std::vector<NpcSettings>>(), audioData);
  }

  void PublishTime(bool success) { bus.Publish(DateTimeLoaderMessage{.isSucces = success}); }
  void PublishSave() { bus.Publish(ServerDataLoadedRequest{}); }
  void PublishShop() { bus.Publish(ShopItemsLoadedRequest{}); }

  // The order of the members matters: the loader is built last from the bus, the loop and the
  // scene loader, and is destroyed first, while those still exist. The trace is subscribed before
  // it, so nothing the routine publishes is missed.
  engine::Bus bus;
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Registry registry;
  RecordingSceneLoader scenes;
  MessageTrace trace{bus};
  AudioDataProvider audioData{bus};
  PreLoader preLoader{bus, loop, scenes};
};

// Differs from the first pass's line for Anna only in its ending, so finding it in the trace means
// the time was received and the half-second wait after it is over.
const std::string kFirstPictures = "MainLoadedContentRequest Anna 3 items with pictures";

TEST_F(PreLoaderTest, RunsTheWholeSequenceInOrder) {
  preLoader.Start();
  // A full second with no answer: the routine gets as far as its first progress message and
  // analytic event, then stands still until the time arrives.
  loop.Advance(1.0);
  PublishTime(true);
  loop.Advance(1.0);
  PublishSave();
  PublishShop();
  loop.Advance(1.0);

  // The trace also records the test's own publishes, which pins each step to the answer that
  // released it. Anna's two flats first appear as 2 slots with 0 filled, then 2 filled, and her
  // three items contain one video, hence 1 animated item. Bella appears in the first pass only.
  EXPECT_THAT(trace.Lines(), ElementsAre("MainLoadedContentRequest Anna 3 items",
                                         "MainLoadedContentRequest Bella 2 items",
                                         "MainLoadedBackgroundRequest Anna 2 slots 0 filled",
                                         "LoadGameProgressMessage 0.01 0.5",
                                         "AnalyticEventMessage LoadingGameComplete 1",
                                         "DateTimeLoaderMessage true",
                                         kFirstPictures,
                                         "AnimatedLoadedContentRequest Anna 1 items",
                                         "MainLoadedBackgroundRequest Anna 2 slots 2 filled",
                                         "ServerDataLoadedRequest",
                                         "ShopItemsLoadedRequest",
                                         "LoadGameProgressMessage 0.9 30",
                                         "LoadSavesReques",
                                         "log: LoadScreens ended",
                                         "LoadGameProgressMessage 1 1",
                                         "AnalyticEventMessage LoadingGameComplete 4"));
  EXPECT_THAT(scenes.loaded, ElementsAre("Main"));
}

// The first pass carries every record but no pictures; the second the first character's own.
TEST_F(PreLoaderTest, HandsContentOverInTwoPasses) {
  std::vector<MainLoadedContentData> content;
  std::vector<MainLoadedBackgroundData> backgrounds;
  std::vector<AnimatedLoadedContentData> animated;
  // Subscribed before Start because the first pass is published inside Start itself, with no frame
  // run.
  auto a = bus.Subscribe<MainLoadedContentRequest>([&](const auto& m) { content.push_back(m.dataRequest); });
  auto b = bus.Subscribe<MainLoadedBackgroundRequest>([&](const auto& m) { backgrounds.push_back(m.dataRequest); });
  auto c = bus.Subscribe<AnimatedLoadedContentRequest>([&](const auto& m) { animated.push_back(m.dataRequest); });
  // Keeps the authored records at hand, to compare with what is handed over.
  const NpcSettings anna = registry.Resolve<std::vector<NpcSettings>>()[0];

  preLoader.Start();
  ASSERT_EQ(content.size(), 2u);
  for (std::size_t i = 0; i < anna.content.size(); ++i) {
    const NpcContent& copy = content[0].loadedContent[i];
    const NpcContent& authored = anna.content[i];
    EXPECT_EQ(copy.id, authored.id);
    EXPECT_EQ(copy.Type, authored.Type);
    EXPECT_EQ(copy.cost, authored.cost);
    EXPECT_EQ(copy.costType, authored.costType);
    EXPECT_EQ(copy.reward.count, authored.reward.count);
    EXPECT_EQ(copy.reward.type, authored.reward.type);
    // Both picture fields must be empty here, although the authored item has the same id, cost and
    // reward.
    EXPECT_TRUE(copy.preview.IsEmpty());
    EXPECT_TRUE(copy.content.IsEmpty());
  }
  ASSERT_EQ(backgrounds.size(), 1u);
  // Two default sprites: one empty slot for each of Anna's two flat upgrades, so the number of
  // rooms is known before their pictures are.
  EXPECT_EQ(backgrounds[0].backgrounds, std::vector<engine::Sprite>(2));

  PublishTime(true);
  loop.Advance(1.0);
  // Entries 0 and 1 are the first pass for Anna and Bella, so the second pass adds a single entry,
  // at index 2.
  ASSERT_EQ(content.size(), 3u);
  EXPECT_EQ(content[2].characterId, "Anna");
  ASSERT_EQ(content[2].loadedContent.size(), 3u);
  // Index 1 is Anna's video, the one item that also has a moving version, checked below as
  // animated item 0.
  EXPECT_EQ(content[2].loadedContent[1].preview, anna.content[1].preview);
  EXPECT_EQ(content[2].loadedContent[1].content, anna.content[1].content);
  ASSERT_EQ(animated.size(), 1u);
  EXPECT_EQ(animated[0].loadedAnimatedContent[0].content, anna.animatedContent[0].content);
  ASSERT_EQ(backgrounds.size(), 2u);
  EXPECT_EQ(backgrounds[1].backgrounds, (std::vector<engine::Sprite>{anna.FlatUpgrades.upgrades[0].background,
                                                                     anna.FlatUpgrades.upgrades[1].background}));
}

// The time may arrive before the routine looks for it: the kept flag lets step five pass on its
// first check, so only the half-second wait remains.
TEST_F(PreLoaderTest, TimeArrivingBeforeTheRoutineLooksIsKept) {
  PublishTime(true);
  preLoader.Start();
  // 0.49 and then 0.01 bracket the half-second wait: nothing just before its end, the pictures
  // right at it.
  loop.Advance(0.49);
  EXPECT_FALSE(trace.Contains(kFirstPictures));
  loop.Advance(0.01);
  EXPECT_TRUE(trace.Contains(kFirstPictures));
}

TEST_F(PreLoaderTest, FailedTimeResponsesDoNotCount) {
  preLoader.Start();
  // A failed answer is sent both before the long wait and after it, and the save and shop follow,
  // so the missing time is the only thing still holding the routine.
  PublishTime(false);
  loop.Advance(5.0);
  PublishTime(false);
  PublishSave();
  PublishShop();
  loop.Advance(5.0);
  EXPECT_FALSE(preLoader.isTimeZoneLoaded);
  EXPECT_FALSE(trace.Contains(kFirstPictures));
  EXPECT_FALSE(trace.Contains("LoadSavesReques"));

  PublishTime(true);  // save and shop were kept meanwhile
  // Two seconds are ample for the two half-second waits left, since the save and shop flags are
  // already set.
  loop.Advance(2.0);
  EXPECT_TRUE(trace.Contains("LoadSavesReques"));
}

// With no time-outs, the routine waits for the time, then the save, then the shop, for as long as
// each takes; the two half-second waits follow the time and the shop.
TEST_F(PreLoaderTest, WaitsForEachFlagWithoutTimeOut) {
  preLoader.Start();
  // The shop answers first, out of the order in which the routine waits; its flag has to be kept
  // until the save has come too.
  PublishShop();
  loop.Advance(600.0);
  EXPECT_FALSE(trace.Contains(kFirstPictures));

  PublishTime(true);
  loop.Advance(600.0);
  EXPECT_TRUE(trace.Contains(kFirstPictures));
  EXPECT_FALSE(trace.Contains("LoadGameProgressMessage 0.9 30"));

  PublishSave();
  // One frame is enough to see the save, find the shop flag already set and publish the 0.9
  // progress, from which the second half-second wait runs.
  loop.RunFrame();
  EXPECT_TRUE(trace.Contains("LoadGameProgressMessage 0.9 30"));
  loop.Advance(0.49);
  EXPECT_FALSE(trace.Contains("LoadSavesReques"));
  loop.Advance(0.01);
  EXPECT_TRUE(trace.Contains("LoadSavesReques"));
  EXPECT_TRUE(scenes.loaded.empty());  // the scene loads asynchronously
  // The recording loader notes the name one frame after the request, so this extra frame is what
  // makes "Main" appear.
  loop.RunFrame();
  EXPECT_THAT(scenes.loaded, ElementsAre("Main"));
}

// Screens are made through the container after every service has read the save; once all are
// made, and before loading goes on, they are finished off together.
TEST_F(PreLoaderTest, CreatesTheScreensInOrderAfterTheSaveIsRead) {
  std::vector<std::string> made;
  auto loaded = bus.Subscribe<LoadSavesReques>([&](const LoadSavesReques&) { made.push_back("LoadSavesReques"); });
  // The 0.01 and 0.9 progress messages arrive here too and are skipped; only the final 1 marks
  // that loading went on after the screens.
  auto progress = bus.Subscribe<LoadGameProgressMessage>([&](const LoadGameProgressMessage& m) {
    if (m.value == 1.0f) made.push_back("progress 1");
  });
  for (const char* name : {"Main", "Upgrades"}) {
    // `name` is captured by value because the loop variable is gone by the time the routine calls
    // the factory, while `made` is captured by reference to outlive the loop. The routine must
    // pass the very registry given to Construct.
    preLoader.screens.push_back([&made, name, this](engine::Registry& container) {
      EXPECT_EQ(&container, &registry);
      made.push_back(name);
    });
  }
  preLoader.screensCreated = [&made] { made.push_back("created"); };
  PublishTime(true);
  PublishSave();
  PublishShop();
  preLoader.Start();
  // With all three flags set before Start, only the two half-second waits remain: 0.5 + 0.5 = 1
  // second.
  loop.Advance(1.0);
  EXPECT_THAT(made, ElementsAre("LoadSavesReques", "Main", "Upgrades", "created", "progress 1"));
}

// The sound switches are in the save before any service reads it.
TEST_F(PreLoaderTest, StoresTheSoundSwitchesBeforeTheSaveIsRead) {
  UserStaticStorage::Replace();
  // Music is switched off beforehand and audio is left unset, to show that a stored choice
  // survives while a missing one becomes 1.
  UserStaticStorage::Current()->intValues["_music_status_"] = 0;
  std::map<std::string, int32_t> seen;
  auto loaded = bus.Subscribe<LoadSavesReques>(
      [&](const LoadSavesReques&) { seen = UserStaticStorage::Current()->intValues; });
  PublishTime(true);
  PublishSave();
  PublishShop();
  preLoader.Start();
  loop.Advance(1.0);
  EXPECT_EQ(seen, (std::map<std::string, int32_t>{{"_audio_status_", 1}, {"_music_status_", 0}}));
}

// With an empty list there is no first character to take pictures or rooms from, so both passes
// must be skipped without stopping the routine, which still waits for the same three answers.
TEST(PreLoaderWithoutCharactersTest, StillLoadsTheMainScene) {
  engine::Bus bus;
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Registry registry;
  RecordingSceneLoader scenes;
  MessageTrace trace{bus};
  const std::vector<NpcSettings> none;
  AudioDataProvider audioData(bus);
  PreLoader preLoader(bus, loop, scenes);
  preLoader.Construct(registry, none, audioData);

  preLoader.Start();
  bus.Publish(DateTimeLoaderMessage{.isSucces = true});
  bus.Publish(ServerDataLoadedRequest{});
  bus.Publish(ShopItemsLoadedRequest{});
  loop.Advance(2.0);
  // The two prefixes cover content, background and animated hand-overs alike.
  const auto handsOver = [](const std::string& line) {
    return line.starts_with("MainLoaded") || line.starts_with("AnimatedLoaded");
  };
  EXPECT_TRUE(std::ranges::none_of(trace.Lines(), handsOver));
  // Checks the order of these two lines while allowing others around and between them.
  EXPECT_TRUE(IsSubsequence(trace.Lines(), {"LoadSavesReques", "log: LoadScreens ended"}));
  EXPECT_THAT(scenes.loaded, ElementsAre("Main"));
}

}  // namespace
