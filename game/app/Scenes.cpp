#include "game/app/Scenes.h"

#include <stdexcept>

#include "engine/log/Log.h"

engine::Routine Scenes::LoadSceneAsync(std::string name) {
  if (name != "Main") throw std::invalid_argument("no scene named '" + name + "'");
  co_await engine::NextFrame();
  // The rooms listen before the loader releases the game.
  _mainScene = std::make_unique<MainScene>(_registry);
  _mainSceneLoader = _registry.Create<MainSceneLoader>();
  engine::Log::Info("Scene \"Main\" loaded");
  _mainScene->Start();
  _mainSceneLoader->Start();
}

void Scenes::UnloadScene(const std::string&) {}
