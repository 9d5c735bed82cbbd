#include "game/app/ScreenTemplates.h"

#include "game/achievements/AchievementScreen.h"
#include "game/bank/BankScreen.h"
#include "game/cheats/CheatMenuScreen.h"
#include "game/characters/GalleryScreen.h"
#include "game/characters/UpgradesScreen.h"
#include "game/characters/WardrobeMenu.h"
#include "game/characters/view/CharacterSpeakingPopup.h"
#include "game/daily/DailyRewardScreen.h"
#include "game/dialogue/ChatScreen.h"
#include "game/dialogue/DialogueScreen.h"
#include "game/energy/NotEnoughEnergyPopup.h"
#include "game/rooms/ChoiceGirlScreen.h"
#include "game/screens/FaderScreen.h"
#include "game/screens/LanguagesScreen.h"
#include "game/hub/MainScreenAndroid.h"
#include "game/offers/view/OffersScreen.h"
#include "game/screens/SettingsScreen.h"
#include "game/tutorial/TutorialScreen.h"
#include "game/wheel/WheelScreen.h"

std::vector<PreLoader::ScreenTemplate> ScreenTemplates::GameScreens(bool dev) {
  std::vector<PreLoader::ScreenTemplate> screens = {
      Of<MainScreenAndroid>(),
      Of<CharacterSpeakingPopup>(),  // the bubble by the character, under the other screens
      Of<ChoiceGirlScreen>(),
      Of<WheelScreen>(),
      Of<UpgradesScreen>(),
      Of<WardrobeMenu>(),
      Of<GalleryScreen>(),  // over the hub and its bar
      Of<AchievementScreen>(),
      Of<ChatScreen>(),
      Of<DialogueScreen>(),
      Of<DailyRewardScreen>(),
      Of<SettingsScreen>(),
      Of<LanguagesScreen>(),
      Of<NotEnoughEnergyPopup>(),  // over the wheel that opens it
      Of<OffersScreen>(),          // over the room and the hub, where the offers open
      Of<BankScreen>(),            // over every screen that opens it
      Of<TutorialScreen>(),  // over every screen a step points at
      Of<FaderScreen>(),
  };
  if (dev) screens.push_back(Of<CheatMenuScreen>());  // over everything it may be opened on
  return screens;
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
