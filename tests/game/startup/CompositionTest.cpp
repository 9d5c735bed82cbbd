/*
 * Composes the whole game into a registry from the shipped content and checks the result. The
 * fixture first binds what a run supplies from outside, then each test calls ComposeGame and
 * inspects the registry. One test pins the exact sequence of bound types; the other resolves the
 * settings and the resource provider and checks that the shipped data covers the listed resources.
 */
#include "game/startup/Composition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/di/Registry.h"
#include "engine/net/HttpClient.h"
#include "engine/time/ManualFrameLoop.h"
#include "game/achievements/AchievementSettings.h"
#include "game/achievements/AchievementsProvider.h"
#include "game/analytics/AnalyticsController.h"
#include "game/analytics/AnalyticsSettings.h"
#include "game/slots/SlotMachineSettings.h"
#include "game/core/ServerAddress.h"
#include "game/bank/BankSettings.h"
#include "game/core/ResourceDataProvider.h"
#include "game/core/ResourceManager.h"
#include "protocol/ResourceType.h"
#include "game/core/UserData.h"
#include "game/daily/DailyRewardController.h"
#include "game/daily/DailyRewardSettings.h"
#include "game/characters/NpcController.h"
#include "game/characters/NpcSettings.h"
#include "game/dialogue/DialogueContentViewTemplate.h"
#include "game/dialogue/DialogueDataProvider.h"
#include "game/energy/EnergyRecoveryProvider.h"
#include "game/offers/OffersController.h"
#include "game/offers/OffersDataProvider.h"
#include "game/screens/AudioDataProvider.h"
#include "game/screens/LocalizationSO.h"
#include "game/core/GameSettings.h"
#include "game/core/LoadedDataProvider.h"
#include "game/tutorial/TutorialProvider.h"
#include "game/tutorial/TutorialSettings.h"
#include "game/wheel/EventTimerRecoveryController.h"
#include "game/wheel/RouletteDataProvider.h"
#include "game/wheel/RouletteRewardProvider.h"
#include "game/wheel/RouletteSettings.h"
#include "game/wheel/AnimationSettings.h"

namespace {

// Goes through engine::TypeName so that the expected names are spelled the same way on both sides
// of the comparison, whatever the compiler calls a type.
template <class T>
std::string NameOf() {
  return engine::TypeName(typeid(T));
}

// The frame loop, the network and the server's address are the run's: the game binds them before
// composing.
class CompositionTest : public ::testing::Test {
 protected:
  CompositionTest() {
    // The explicit template argument binds the loop under its interface. Without it the type would
    // be deduced as ManualFrameLoop, and the list below expects FrameLoop.
    registry.BindExternal<engine::FrameLoop>(loop);
    registry.BindExternal(http);
    registry.Bind(ServerAddress{"http://127.0.0.1:9"});
  }

  // Declaration order matters: the loop is built on the clock and the client on the loop.
  // Destruction runs in reverse, so the registry goes before the external objects bound into it.
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::HttpClient http{loop};
  engine::Registry registry;
};

TEST_F(CompositionTest, ComposesBusSettingsAndServicesInOrder) {
  ComposeGame(registry, HEARTLINE_CONTENT_DIR);

  // The first three names come from the fixture, the rest from ComposeGame. The vectors are
  // compared element by element, so adding, dropping or moving a binding means changing this list
  // too.
  const std::vector<std::string> expected = {
      NameOf<engine::FrameLoop>(),
      NameOf<engine::HttpClient>(),
      NameOf<ServerAddress>(),
      NameOf<engine::Bus>(),
      NameOf<ResourcesSettings>(),
      NameOf<GameSettings>(),
      NameOf<std::vector<ResourceData>>(),
      NameOf<std::vector<NpcSettings>>(),
      NameOf<LocalizationSO>(),
      NameOf<RouletteSettings>(),
      NameOf<DailyRewardSettings>(),
      NameOf<BankSettings>(),
      NameOf<AnimationSettings>(),
      NameOf<TutorialSettings>(),
      NameOf<AnalyticsSettings>(),
      NameOf<AchievementSettings>(),
      NameOf<SlotMachineSettings>(),
      NameOf<DialogueContentViewTemplate>(),
      NameOf<UserData>(),
      NameOf<ResourceManager>(),
      NameOf<RouletteDataProvider>(),
      NameOf<EnergyRecoveryProvider>(),
      NameOf<AchievementsProvider>(),
      NameOf<AudioDataProvider>(),
      NameOf<RouletteRewardProvider>(),
      NameOf<TutorialProvider>(),
      NameOf<LoadedDataProvider>(),
      NameOf<ResourceDataProvider>(),
      NameOf<OffersDataProvider>(),
      NameOf<DialogueDataProvider>(),
      NameOf<DailyRewardController>(),
      NameOf<EventTimerRecoveryController>(),
      NameOf<NpcController>(),
      NameOf<OffersController>(),
      NameOf<AnalyticsController>(),
  };
  EXPECT_EQ(registry.Names(), expected);
}

// Every real resource needs its icon and display record: a gap only shows when a view asks.
TEST_F(CompositionTest, ShippedContentDescribesEveryResource) {
  ComposeGame(registry, HEARTLINE_CONTENT_DIR);
  const auto& settings = registry.Resolve<GameSettings>();
  const auto& provider = registry.Resolve<ResourceDataProvider>();

  // The list is written by hand, so a resource type added to the enum is not covered until it is
  // added here.
  for (const ResourceType type : {ResourceType::Money, ResourceType::Energy, ResourceType::Crystals,
                                  ResourceType::Jackpot, ResourceType::EventValue}) {
    SCOPED_TRACE(std::string(ToString(type)));
    EXPECT_FALSE(settings.GetResourceSprite(type).IsEmpty());
    // Comparing the type catches a lookup that answers with some other resource's record.
    EXPECT_EQ(provider.GetResourceData(type).type, type);
    EXPECT_FALSE(provider.GetResourceData(type).name.empty());
  }
  EXPECT_GT(settings.energyRecoveryTime, 0);
  EXPECT_FALSE(settings.GetGirlsPrefabsDatas().empty());
}

}  // namespace
