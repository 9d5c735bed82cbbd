#pragma once
// The scenes after the first one, loaded by name. The first scene's objects stay for the whole
// run; a scene that loads adds its own objects, made through the registry, and starts them. "Main"
// loads once, with the boot; "Slots" goes over it and away again.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/di/Registry.h"
#include "game/rooms/MainScene.h"
#include "game/slots/SlotMachineScene.h"
#include "game/startup/MainSceneLoader.h"
#include "game/startup/PreLoader.h"

class Scenes final : public SceneLoader {
 public:
  explicit Scenes(engine::Registry& registry) : _registry(registry) {}

  // Loading takes a frame, as an asynchronous load does. An unknown name is a programming error:
  // the routine ends with std::invalid_argument.
  engine::Routine LoadSceneAsync(std::string name) override;
  // The scene "Main" stays for the whole run; "Slots" goes once the frame is over.
  void UnloadScene(const std::string& name) override;
  // The slot machine's draws repeat from this seed (tours); none: a new sequence each time.
  std::optional<std::uint32_t> slotsSeed;

 private:
  engine::Registry& _registry;
  std::unique_ptr<MainScene> _mainScene;
  std::unique_ptr<MainSceneLoader> _mainSceneLoader;
  std::unique_ptr<SlotMachineScene> _slots;
};
