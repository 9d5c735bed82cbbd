#pragma once
// The hub's frame (Main): for now only the room's background and the way to the settings. The
// counters, the navigation row and the badges come with the real main screen; this one keeps
// the place, the id and the opening when the game proper begins (LoadMainSceneMessage).
//
//   Main
//     background
//     settingsButton/icon   opens Settings on top; Main stays shown beneath

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/EventButton.h"

class MainScreen : public BaseScreen {
 public:
  MainScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  // Also opens the screen when the game proper begins.
  void Awake() override;

  engine::Image& background;
  ButtonScalable& settingsButton;

 private:
  ScreenMessageButton _openSettings;
};
