#pragma once
// The hub as the player sees it: the counters, the navigation bar (character, character choice,
// gallery, wheel), the gifts and wardrobe buttons with their progress bars, the side buttons
// (achievements, daily reward, chat, settings), the offers column and the badges.
//
//   Main
//     navigationBar
//     characterButton, choiceGirlButton, galleryButton, rouletteButton     {icon, label}
//     upgradeButton, wardrobeButton    {background, icon, label, upgradeSlider/wardrobeSlider,
//                                       upgradeSliderText/wardrobeSliderText}
//     achievementButton, dailyButton, chatButton, settingsButton           {icon, label}
//     offersContent/OffersScrollView    the offer buttons (game/offers/view/OffersScrollView.h)
//     profileUIElements, selectButtonBackground
//     galleryButton/indicator, upgradeButton/indicator, dailyButton/indicator,
//     achievementButton/indicator                                            the badges
//
// The main controls (counters, wardrobe, gifts, achievements, daily, settings, chat, offers) show
// only while the character herself is in view; a freshly shown hub has nothing selected and only
// the navigation bar and the counters up. The root is registered for the tutorial as
// TutorialTargets::MainScreen.

#include <memory>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementsProvider.h"
#include "game/characters/NpcController.h"
#include "game/core/UserData.h"
#include "game/daily/DailyRewardController.h"
#include "game/screens/EventButton.h"
#include "game/hub/AchievementIndicator.h"
#include "game/hub/DailyRewardIndicator.h"
#include "game/hub/GalleryIndicator.h"
#include "game/screens/LocalizedText.h"
#include "game/hub/MainScreen.h"
#include "game/screens/TransformRegistrator.h"
#include "game/hub/UpgradesIndicator.h"
#include "game/offers/view/OffersScrollView.h"

class MainScreenAndroid : public MainScreen {
 public:
  MainScreenAndroid(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Construct(UserData& userData, NpcController& npcController, AchievementsProvider& achievementsProvider);
  // The offer buttons' and the daily badge's services; a hub made without them shows no offer
  // buttons and no daily badge.
  void ConstructViews(OffersDataProvider& offersDataProvider, OffersController& offersController,
                      NpcController& npcController, DailyRewardController& dailyRewardController);

 private:
  engine::Image& _navigationBar;  // the strip the tabs sit on

 public:
  engine::Button& choiceGirlButton;
  engine::Button& galleryButton;
  engine::Button& characterButton;
  engine::Button& rouletteButton;
  engine::Button& wardrobeButton;
  engine::Button& upgradeButton;
  engine::Button& achievementButton;
  engine::Button& dailyButton;
  engine::Button& settingsButton;
  engine::Button& chatButton;
  engine::Image& selectButtonBackground;
  engine::Node& offersContent;
  engine::Slider& upgradeSlider;
  engine::Slider& wardrobeSlider;
  engine::Text& upgradeSliderText;
  engine::Text& wardrobeSliderText;

  bool isChoiceGirlFlag = false;
  bool isGalleryFlag = false;
  bool isCharacterFlag = false;
  bool isRouletteFlag = false;
  bool isWardrobeFlag = false;
  bool isUpgradesFlag = false;

  GalleryIndicator galleryIndicator;
  AchievementIndicator achievementIndicator;
  UpgradesIndicator upgradesIndicator;
  DailyRewardIndicator dailyRewardIndicator;
  OffersScrollView offersScrollView;

 protected:
  void OnShow() override;

 private:
  void OnChoiceGirlClick();
  void OnGalleryClick();
  void OnCharacterClick();
  void OnRouletteClick();
  void OnUpgradeClick();
  void OnWardrobeClick();

  // Highlights `button`: the selection background goes behind its own graphics.
  void SelectButton(engine::Button& button);
  void SetMainControlsActive(bool active);
  // The daily, achievement, chat and settings buttons and the offers column.
  void SetSecondaryControlsActive(bool active);
  void ClearFlags();
  void RefreshProgressBars();
  void Localize(engine::Text& text, std::string key);

  NpcController* _npcController = nullptr;
  std::vector<std::unique_ptr<LocalizedText>> _texts;
  ScreenMessageButton _openAchievements;
  ScreenMessageButton _openDailyBonus;
  ScreenMessageButton _openChat;
  ScreenMessageButton _openSettings;
  TransformRegistrator _tutorialTarget;
};
