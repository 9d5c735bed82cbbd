#pragma once
// The no-connection popup (InternetConnection): a dimmed cover over everything with a short word
// on why the game waits. It opens and closes on ChangeScreenMessage like any screen; the
// connection checker sends those. Made with the first scene, as the checker probes from the start.
//
//   InternetConnection      the root, over the whole canvas
//     background            covers what lies beneath
//     panel/title, panel/message

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "game/screens/BaseScreen.h"
#include "game/startup/LocalizedLabel.h"

class InternetConnectionPopup : public BaseScreen {
 public:
  InternetConnectionPopup(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  engine::Image& background;
  engine::Image& panel;

 private:
  LocalizedLabel _title;
  LocalizedLabel _message;
};
