#include "game/app/AutomationMode.h"

#include "engine/automation/AutomationDriver.h"
#include "engine/log/Log.h"
#include "game/core/UserStorage.h"
#include "game/core/UserStorageJson.h"
#include "game/startup/ScreensListener.h"

AutomationMode::AutomationMode(Game& game)
    : _game(game), _renderer(engine::RenderAssets{.contentDir = game.Options().contentDir}) {}

int AutomationMode::Run(std::istream& in, std::ostream& out) {
  engine::AutomationDriver driver(*this);
  const int code = driver.Run(in, out);
  if (!driver.QuitRequested()) Quit();
  return code;
}

bool AutomationMode::Screenshot(const std::string& file) {
  _renderer.Render(_game.Canvas().Render());
  return _renderer.Screenshot(file);
}

// The swipe detector comes with the rooms; until then a swipe is only logged.
void AutomationMode::Swipe(std::string_view direction) {
  engine::Log::Info("automation: swipe " + std::string(direction) + " (no swipe detector yet)");
}

std::string AutomationMode::SaveJson() { return ToJsonText(*UserStaticStorage::_userStorage); }

void AutomationMode::Focus(bool focused) { _game.Get<ScreensListener>().OnApplicationFocus(focused); }

void AutomationMode::Pause(bool paused) { _game.Get<ScreensListener>().OnApplicationPause(paused); }

void AutomationMode::Quit() {
  if (!_game.Quit()) engine::Log::Error("the save still had changes to upload when the game quit");
}
