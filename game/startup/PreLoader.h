#pragma once
// The first scene's loading routine: hands the characters' content over, waits for the server
// time, the save and the shop catalogue (as long as they take), lets every service read the save,
// creates the screens and moves on to the scene "Main".

#include <functional>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/di/Registry.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "game/characters/NpcSettings.h"
#include "game/core/SceneLoader.h"
#include "game/screens/AudioDataProvider.h"

class PreLoader {
 public:
  // Makes one screen through the container, so that its Construct is injected, and hides it.
  using ScreenTemplate = std::function<void(engine::Registry&)>;

  PreLoader(engine::Bus& bus, engine::FrameLoop& loop, SceneLoader& sceneLoader);
  PreLoader(const PreLoader&) = delete;
  PreLoader& operator=(const PreLoader&) = delete;

  // Takes the characters and the sound switches (set up with the localisation), and listens for
  // the three things loading waits for. A flag that is set stays set, also when its message came
  // before the routine looks.
  void Construct(engine::Registry& diContainer, const std::vector<NpcSettings>& npcSettings,
                 AudioDataProvider& audioDataProvider);

  // Runs the loading routine; the game starts it once per process.
  void Start();

  std::vector<ScreenTemplate> screens;  // in creation order; filled as the screens arrive
  std::function<void()> screensCreated;  // then, once: what the made screens need (their start)

  bool isSavedDataLoaded = false;
  bool isShopItemsLoaded = false;
  bool isTimeZoneLoaded = false;

 private:
  engine::Routine LoadingRoutine();
  void PublishContentSkeletons();
  void PublishFirstCharacterContent();
  void LoadScreens();
  void PublishLoadingStep(int step);

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  SceneLoader& _sceneLoader;
  engine::Registry* _diContainer = nullptr;
  const std::vector<NpcSettings>* _npcSettings = nullptr;
  AudioDataProvider* _audioDataProvider = nullptr;
  engine::DisposableBag _subscriptions;
  engine::RoutineHandle _loading;
};
