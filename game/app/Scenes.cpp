/*
 * Builds and drops the later scenes by name, each held in a pointer that doubles as its loaded
 * flag, so repeated requests do nothing. Loading waits a frame and unloading is deferred to the
 * frame loop.
 */
#include "game/app/Scenes.h"

#include <stdexcept>

#include "engine/log/Log.h"

// The name is taken by value because it is read again after the wait, when the caller's string may
// be gone.
engine::Routine Scenes::LoadSceneAsync(std::string name) {
  if (name != "Main" && name != SlotMachineScene::Name) throw std::invalid_argument("no scene named '" + name + "'");
  if ((name == "Main" && _mainScene) || (name == SlotMachineScene::Name && _slots)) co_return;
  co_await engine::NextFrame();
  if (name == SlotMachineScene::Name) {
    if (_slots) co_return;  // asked twice within the frame
    _slots = std::make_unique<SlotMachineScene>(_registry, slotsSeed);
    engine::Log::Info("Scene \"Slots\" loaded");
    _slots->Start();
    co_return;
  }
  // The rooms listen before the loader releases the game.
  _mainScene = std::make_unique<MainScene>(_registry);
  _mainSceneLoader = _registry.Create<MainSceneLoader>();
  engine::Log::Info("Scene \"Main\" loaded");
  _mainScene->Start();
  _mainSceneLoader->Start();
}

void Scenes::UnloadScene(const std::string& name) {
  if (name != SlotMachineScene::Name || !_slots) return;
  // Two requests in one frame queue two calls; the second finds the pointer empty.
  _registry.Resolve<engine::FrameLoop>().Defer([this] {
    if (!_slots) return;
    _slots.reset();
    engine::Log::Info("Scene \"Slots\" unloaded");
  });
}
