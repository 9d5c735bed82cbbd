#include "game/app/ScreenTemplates.h"

#include "game/screens/FaderScreen.h"
#include "game/screens/LanguagesScreen.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SettingsScreen.h"

std::vector<PreLoader::ScreenTemplate> ScreenTemplates::GameScreens() {
  return {
      Of<MainScreen>(),
      Of<SettingsScreen>(),
      Of<LanguagesScreen>(),
      Of<FaderScreen>(),
  };
}

void ScreenTemplates::Start() {
  for (; _started < _screens.size(); ++_started) _screens[_started]->Start();
}

BaseScreen* ScreenTemplates::Find(ScreenId id) const {
  for (const auto& screen : _screens) {
    if (screen->screenId == id) return screen.get();
  }
  return nullptr;
}
