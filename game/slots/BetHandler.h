#pragma once
// The slot machine's bet button, and the way out of its scene. The bet goes one step on with each
// press, but never while a spin runs.

#include <array>

#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "game/core/SceneLoader.h"
#include "game/slots/SlotMachine.h"

class BetHandler {
 public:
  // The scenes by build index.
  static constexpr std::array<const char*, 2> SceneNames = {"Main", "Slots"};
  static constexpr int MainSceneIndex = 0;

  // `machine` is the scene's machine, or none when the scene has lost it.
  BetHandler(engine::Button& betButton, SlotMachine* machine, SceneLoader& scenes, engine::FrameLoop& loop);

  void Start();
  void OnBetPress();
  // Goes to the scene of that build index. The main scene stays loaded beneath this one, so going
  // there takes this scene away and the hub carries on as it was.
  void NextScene(int buildIndex);

 private:
  engine::Button& betButton;
  SlotMachine* _machine;
  SceneLoader& _scenes;
  engine::FrameLoop& _loop;
  engine::Subscription _press;
  engine::RoutineHandle _loading;
};
