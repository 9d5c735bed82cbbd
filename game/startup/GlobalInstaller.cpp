/*
 * Registers the game's long-lived services in one straight run of calls. A service is constructed
 * as its line runs, so one whose constructor takes another must stand below it. When a dependency
 * is not bound, the engine::CompositionError leaves this function at that line and the services
 * after it are not made.
 */
#include "game/startup/GlobalInstaller.h"

#include <memory>

#include "game/achievements/AchievementsProvider.h"
#include "game/analytics/AnalyticsController.h"
#include "game/characters/NpcController.h"
#include "game/core/ResourceDataProvider.h"
#include "game/core/ResourceManager.h"
#include "game/core/UserData.h"
#include "game/daily/DailyRewardController.h"
#include "game/dialogue/DialogueContentViewTemplate.h"
#include "game/dialogue/DialogueDataProvider.h"
#include "game/energy/EnergyRecoveryProvider.h"
#include "game/offers/OffersController.h"
#include "game/offers/OffersDataProvider.h"
#include "game/screens/AudioDataProvider.h"
#include "game/core/LoadedDataProvider.h"
#include "game/tutorial/TutorialProvider.h"
#include "game/tutorial/TutorialSettings.h"
#include "game/wheel/EventTimerRecoveryController.h"
#include "game/wheel/RouletteDataProvider.h"
#include "game/wheel/RouletteRewardProvider.h"

// The full order, each service added here at its place as its subsystem arrives (after the
// DialogueContentView template binding): UserData, ResourceManager, RouletteDataProvider,
// EnergyRecoveryProvider, AchievementsProvider, AudioDataProvider, RouletteRewardProvider,
// TutorialProvider, LoadedDataProvider, ResourceDataProvider, OffersDataProvider,
// DialogueDataProvider, DailyRewardController, EventTimerRecoveryController, NpcController,
// OffersController, AnalyticsController.
void GlobalInstaller::InstallBindings(engine::Registry& registry) {
  // Made here and bound as a finished object, because its constructor takes the registry itself.
  registry.Bind(std::make_unique<DialogueContentViewTemplate>(registry));
  // From here on only the type is named and the registry does the constructing. A line moved above
  // one it depends on still compiles and fails only when the game starts, so check the
  // constructors before reordering.
  registry.Add<UserData>();
  registry.Add<ResourceManager>();
  registry.Add<RouletteDataProvider>();
  registry.Add<EnergyRecoveryProvider>();
  registry.Add<AchievementsProvider>();
  registry.Add<AudioDataProvider>();
  registry.Add<RouletteRewardProvider>();
  registry.Add<TutorialProvider>();
  registry.Add<LoadedDataProvider>();
  registry.Add<ResourceDataProvider>();
  registry.Add<OffersDataProvider>();
  registry.Add<DialogueDataProvider>();
  registry.Add<DailyRewardController>();
  registry.Add<EventTimerRecoveryController>();
  registry.Add<NpcController>();
  registry.Add<OffersController>();
  registry.Add<AnalyticsController>();
}
