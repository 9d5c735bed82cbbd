#pragma once
// What the automation driver needs from the running application. The game implements it; the
// driver never knows which game it drives.

#include <string>
#include <string_view>

#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Node.h"

namespace engine {

class AutomationHost {
 public:
  virtual ~AutomationHost() = default;

  // The loop on the manual clock: `advance` and `wait` run its frames.
  virtual ManualFrameLoop& Loop() = 0;
  // The top of the UI tree that paths start from. It must stay the same node for the host's
  // lifetime: the driver's pointer holds on to it.
  virtual Node& Root() = 0;
  // A PNG of the current frame; false when it cannot be written.
  virtual bool Screenshot(const std::string& file) = 0;
  // A swipe on the swipe detector: "Left" or "Right".
  virtual void Swipe(std::string_view direction) = 0;
  // A key going down, named as the window names keys ("F12").
  virtual void Key(const std::string& name) = 0;
  // The current save record as the JSON text the game uploads.
  virtual std::string SaveJson() = 0;
  // Application focus, pause and quit, as the OS would report them.
  virtual void Focus(bool focused) = 0;
  virtual void Pause(bool paused) = 0;
  virtual void Quit() = 0;
};

}  // namespace engine
