/*
 * Passes presses of the bet button on to the machine between spins, and switches scenes by build
 * index.
 */
#include "game/slots/BetHandler.h"

#include "engine/log/Log.h"

BetHandler::BetHandler(engine::Button& betButton, SlotMachine* machine, SceneLoader& scenes, engine::FrameLoop& loop)
    : betButton(betButton), _machine(machine), _scenes(scenes), _loop(loop) {}

void BetHandler::Start() {
  // With no machine the press is never bound, which is why OnBetPress uses `_machine` unchecked.
  if (!_machine) {
    engine::Log::Warning("Slot machine object doesn't exist.");
    return;
  }
  _press = betButton.onClick.Add([this] { OnBetPress(); });
}

void BetHandler::OnBetPress() {
  if (!_machine->StartSpin()) _machine->setBet(1);
}

void BetHandler::NextScene(int buildIndex) {
  // at() throws for an index other than 0 or 1 before any scene is touched.
  const char* name = SceneNames.at(static_cast<std::size_t>(buildIndex));
  if (buildIndex == MainSceneIndex) {
    _scenes.UnloadScene(SceneNames[1]);
  } else {
    _loading = _loop.Start(_scenes.LoadSceneAsync(name));
  }
}
