#pragma once
// The scene "Main"'s own objects, behind every screen: the rooms (LocationRoom) with the flat and
// the character in the main room and the carousel in the choice room. Made, injected and started
// when the scene loads, before the scene releases the game, and kept for the rest of the run.
//
//   Canvas
//     LocationRoom           first child: the screens and the boot layers draw over it
//     Main, ...              the screens made at loading

#include "engine/di/Registry.h"
#include "game/characters/view/CharacterView.h"
#include "game/rooms/FlatController.h"
#include "game/rooms/LocationRoom.h"

class MainScene {
 public:
  // Resolves the canvas, the bus, the loop and the components' services from `registry`.
  explicit MainScene(engine::Registry& registry);
  MainScene(const MainScene&) = delete;
  MainScene& operator=(const MainScene&) = delete;

  // The objects' first activation.
  void Start();

  LocationRoom locationRoom;
  FlatController flatController;
  CharacterView characterView;
};
