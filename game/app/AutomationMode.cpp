#include "game/app/AutomationMode.h"

#include <malloc.h>

#include <stdexcept>

#include "engine/automation/AutomationDriver.h"
#include "engine/log/Log.h"
#include "game/core/UserStorage.h"
#include "game/core/UserStorageJson.h"
#include "game/startup/ScreensListener.h"

namespace {

// The finger the automation swipes with; the driver's taps do not go through the detector.
constexpr engine::PointerId SwipeFinger = 0;

}  // namespace

AutomationMode::AutomationMode(Game& game) : _game(game) {}

int AutomationMode::Run(std::istream& in, std::ostream& out) {
  engine::AutomationDriver driver(*this);
  const int code = driver.Run(in, out);
  if (!driver.QuitRequested()) Quit();
  return code;
}

// A renderer of its own for each screenshot: its pictures and texts, rasterised at canvas size,
// go with it, where a kept one would hold them for many screenshots to come. The heap then gives
// their pages back to the system: they were tens of megabytes, and nothing else needs them.
bool AutomationMode::Screenshot(const std::string& file) {
  bool written = false;
  {
    engine::SoftwareRenderer renderer(engine::RenderAssets{.contentDir = _game.Options().contentDir});
    renderer.Render(_game.Canvas().Render());
    written = renderer.Screenshot(file);
  }
  malloc_trim(0);
  return written;
}

void AutomationMode::Swipe(std::string_view direction) {
  const auto parsed = engine::ParseSwipeDirection(direction);
  if (!parsed) throw std::invalid_argument("unknown swipe direction: " + std::string(direction));
  // Across 40% of the canvas's width: well past the detector's minimum on either orientation.
  const engine::Vec2 canvas = _game.Canvas().sizeDelta;
  const engine::Vec2 travel = engine::SwipeDetector::Travel(*parsed, canvas.x * 0.4f);
  const engine::Vec2 from = engine::Vec2{canvas.x / 2, canvas.y / 2} - travel * 0.5f;
  _game.Swipes().Press(SwipeFinger, from);
  _game.Swipes().Release(SwipeFinger, from + travel);
}

std::string AutomationMode::SaveJson() { return ToJsonText(*UserStaticStorage::Current()); }

void AutomationMode::Focus(bool focused) { _game.Get<ScreensListener>().OnApplicationFocus(focused); }

void AutomationMode::Pause(bool paused) { _game.Get<ScreensListener>().OnApplicationPause(paused); }

void AutomationMode::Quit() {
  if (!_game.Quit()) engine::Log::Error("the save or the analytics events were left unsent when the game quit");
}
