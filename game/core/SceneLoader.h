#pragma once
// How the game reaches its scenes. The first scene's objects stay for the whole run; a scene that
// loads adds its own objects over the ones already there, and unloading it takes only its own away,
// so the scenes beneath carry on as they were.

#include <string>

#include "engine/time/Routine.h"

class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  // The routine ends once the scene has started. Loading a scene that is already loaded does nothing.
  virtual engine::Routine LoadSceneAsync(std::string name) = 0;
  // Takes the scene's objects away once the current frame has ended; nothing when it is not loaded.
  virtual void UnloadScene(const std::string& name) = 0;
};
