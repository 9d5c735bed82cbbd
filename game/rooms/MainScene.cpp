/*
 * Builds the rooms, then the flat and the character inside the main room, and injects their
 * services once all of them exist. The members' declaration order matters: locationRoom must be
 * initialised first, because the other two are given its mainSceneRoom.
 */
#include "game/rooms/MainScene.h"

#include "engine/ui/Canvas.h"

MainScene::MainScene(engine::Registry& registry)
    : locationRoom(registry.Resolve<engine::Canvas>(), registry.Resolve<engine::Bus>(),
                   registry.Resolve<engine::FrameLoop>()),
      flatController(locationRoom.mainSceneRoom, registry.Resolve<engine::Bus>(), registry.Resolve<engine::FrameLoop>()),
      characterView(locationRoom.mainSceneRoom, registry.Resolve<engine::Bus>(), registry.Resolve<engine::FrameLoop>()) {
  locationRoom.root.SetAsFirstSibling();  // beneath the screens
  locationRoom.mainSceneRoom.SetChildOrder({&flatController.root, &characterView.root});  // she stands in the flat
  registry.Inject(locationRoom, &LocationRoom::Construct);
  // LocationRoom::Construct passes nothing on to its selector, so the selector is injected
  // separately.
  registry.Inject(locationRoom.girlsSelector, &GirlsSelector::Construct);
  registry.Inject(flatController, &FlatController::Construct);
  registry.Inject(characterView, &CharacterView::Construct);
}

void MainScene::Start() { characterView.Start(); }
