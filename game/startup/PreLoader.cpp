/*
 * Runs the start-up sequence as one routine that publishes its results on the bus. Construct must
 * come before Start, because the routine dereferences the pointers stored there and waits on flags
 * set by the handlers subscribed there. Content records go out first without pictures, and the
 * first character's full content follows once the server time has arrived. Saves are read only
 * after the save data and the shop items are in, and the screens are created after that, so they
 * are built on loaded state. The scene change comes last.
 */
#include "game/startup/PreLoader.h"

#include <utility>

#include "engine/log/Log.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/core/CoreMessages.h"
#include "game/screens/LocalizationProvider.h"
#include "game/core/StartupMessages.h"

namespace {

// The loading phase hands a character's content over in two passes: first the records alone,
// the pictures later.
std::vector<NpcContent> WithoutPictures(const std::vector<NpcContent>& content) {
  // The fields not named below keep their defaults, which is what leaves the pictures out; a new
  // field of NpcContent has to be added there if the first pass needs it.
  std::vector<NpcContent> skeleton;
  skeleton.reserve(content.size());
  for (const NpcContent& item : content) {
    skeleton.push_back(
        {.id = item.id, .Type = item.Type, .cost = item.cost, .costType = item.costType, .reward = item.reward});
  }
  return skeleton;
}

// Keeps the order of the upgrades, so a background's index is its upgrade's index.
std::vector<engine::Sprite> Backgrounds(const NpcSettings& character) {
  std::vector<engine::Sprite> backgrounds;
  backgrounds.reserve(character.FlatUpgrades.upgrades.size());
  for (const FlatUpgradeItem& item : character.FlatUpgrades.upgrades) backgrounds.push_back(item.background);
  return backgrounds;
}

}  // namespace

PreLoader::PreLoader(engine::Bus& bus, engine::FrameLoop& loop, SceneLoader& sceneLoader)
    : _bus(bus), _loop(loop), _sceneLoader(sceneLoader) {}

void PreLoader::Construct(engine::Registry& diContainer, const std::vector<NpcSettings>& npcSettings,
                          AudioDataProvider& audioDataProvider) {
  // Only addresses are kept, so all three objects must outlive the loading routine.
  _diContainer = &diContainer;
  _npcSettings = &npcSettings;
  _audioDataProvider = &audioDataProvider;
  _subscriptions += _bus.Subscribe<DateTimeLoaderMessage>(
      [](const DateTimeLoaderMessage& m) { return m.isSucces; },
      [this](const DateTimeLoaderMessage&) { isTimeZoneLoaded = true; });
  _subscriptions += _bus.Subscribe<ServerDataLoadedRequest>(
      [this](const ServerDataLoadedRequest&) { isSavedDataLoaded = true; });
  _subscriptions += _bus.Subscribe<ShopItemsLoadedRequest>(
      [this](const ShopItemsLoadedRequest&) { isShopItemsLoaded = true; });
}

// The handle is kept as a member because it owns the running routine.
void PreLoader::Start() { _loading = _loop.Start(LoadingRoutine()); }

engine::Routine PreLoader::LoadingRoutine() {
  PublishContentSkeletons();
  _bus.Publish(LoadGameProgressMessage{.value = 0.01f, .duration = 0.5f});
  PublishLoadingStep(1);

  // The condition reads a flag that stays set, so a message that arrived earlier lets the wait
  // through.
  co_await engine::WaitUntil([this] { return isTimeZoneLoaded; });
  co_await engine::WaitSeconds(0.5);
  PublishFirstCharacterContent();

  // These two may arrive in either order: whichever comes first is remembered by its flag while
  // the other is awaited.
  co_await engine::WaitUntil([this] { return isSavedDataLoaded; });
  co_await engine::WaitUntil([this] { return isShopItemsLoaded; });
  // The bar creeps toward 90% while the rest runs.
  _bus.Publish(LoadGameProgressMessage{.value = 0.9f, .duration = 30.0f});

  // Localisation and audio are set up before the saves are read and before any screen is made.
  LocalizationProvider::Initialize(_bus);
  _audioDataProvider->Initialize();
  co_await engine::WaitSeconds(0.5);
  _bus.Publish(LoadSavesReques{});  // every handler has read its saved state when this returns
  LoadScreens();

  _bus.Publish(LoadGameProgressMessage{.value = 1.0f, .duration = 1.0f});
  PublishLoadingStep(4);
  co_await _sceneLoader.LoadSceneAsync("Main");
}

// Every character gets its content records without pictures; the first one its empty room slots.
void PreLoader::PublishContentSkeletons() {
  for (const NpcSettings& character : *_npcSettings) {
    _bus.Publish(MainLoadedContentRequest{
        {.characterId = character.id, .loadedContent = WithoutPictures(character.content)}});
  }
  // front() on an empty list is undefined, so without characters no slots are published.
  if (_npcSettings->empty()) return;
  const NpcSettings& first = _npcSettings->front();
  // One default sprite per flat upgrade: five upgrades give five empty slots, the same count and
  // order that Backgrounds fills in later.
  _bus.Publish(MainLoadedBackgroundRequest{
      {.characterId = first.id, .backgrounds = std::vector<engine::Sprite>(first.FlatUpgrades.upgrades.size())}});
}

// Only the character being played gets its pictures, animations and room backgrounds now.
void PreLoader::PublishFirstCharacterContent() {
  if (_npcSettings->empty()) return;
  const NpcSettings& first = _npcSettings->front();
  _bus.Publish(MainLoadedContentRequest{{.characterId = first.id, .loadedContent = first.content}});
  _bus.Publish(AnimatedLoadedContentRequest{{.characterId = first.id, .loadedAnimatedContent = first.animatedContent}});
  _bus.Publish(MainLoadedBackgroundRequest{{.characterId = first.id, .backgrounds = Backgrounds(first)}});
}

void PreLoader::LoadScreens() {
  // The vector's order is the creation order, and screensCreated runs only once every screen
  // exists, so it may rely on all of them.
  for (const ScreenTemplate& screen : screens) screen(*_diContainer);
  if (screensCreated) screensCreated();
  engine::Log::Info("LoadScreens ended");
}

void PreLoader::PublishLoadingStep(int step) {
  _bus.Publish(AnalyticEventMessage{.analyticEventType = AnalyticEventType::LoadingGameComplete, .step_id = step});
}
