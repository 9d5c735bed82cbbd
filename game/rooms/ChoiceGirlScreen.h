#pragma once
// The character choice (ChoiceGirl), over the carousel room: a strip of icons, one per carousel
// figure (the character's portrait, or the empty-slot icon past the last character), with arrows
// that scroll it, and the choose button naming the character in front. Only the first character
// can be chosen; choosing her goes back to the main screen and the main room. While the Greeting
// tutorial's show runs, the block screen keeps taps off; the ChooseGirl step then points at the
// choose button (registered as TutorialTargets::ChoiceGirlButton).
//
//   ChoiceGirl
//     choiceGirlButton (ChoiceGirlButton)
//     iconStrip/leftArrowButton/leftArrowImage
//     iconStrip/scrollRect/Content/iconGirlButton_<i> (IconGirlButton)
//     iconStrip/rightArrowButton/rightArrowImage
//     blockScreen

#include <memory>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "game/characters/CharacterMessages.h"
#include "game/characters/NpcController.h"
#include "game/rooms/ChoiceGirlButton.h"
#include "game/rooms/IconGirlButton.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/TransformRegistrator.h"
#include "game/core/GameSettings.h"
#include "game/tutorial/TutorialMessages.h"

class ChoiceGirlScreen : public BaseScreen {
 public:
  static constexpr float ArrowStep = 0.1f;  // of the strip's scroll range, per arrow tap
  static constexpr float DisabledArrowAlpha = 100.0f / 255;
  static constexpr float LockedChoiceAlpha = 0.5f;

  ChoiceGirlScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  // Makes one icon per carousel figure.
  void Construct(NpcController& npcController, GameSettings& gameSettings);
  void Awake() override;

 private:
  engine::Image& _bottom;  // the strip's row, made before what sits on it

 public:
  ChoiceGirlButton choiceGirlButton;
  ButtonScalable& leftArrowButton;
  engine::Image& leftArrowImage;
  engine::ScrollView& scrollRect;
  ButtonScalable& rightArrowButton;
  engine::Image& rightArrowImage;
  engine::Image& blockScreen;
  std::vector<std::unique_ptr<IconGirlButton>> iconGirlButtons;
  engine::Vec2 lastNormalizedPosition;

 protected:
  void OnShow() override;

 private:
  // Highlights the icon at `index` alone.
  void SelectIcon(int index);
  void UpdateArrows(engine::Vec2 position);
  void OnChoiceGirl(const ChoiceGirlRequest& request);
  void OnChoose();
  void OnTutorialEnd(TutorialType tutorialType);

  NpcController* _npcController = nullptr;
  GameSettings* _gameSettings = nullptr;
  TransformRegistrator _tutorialTarget;  // the ChooseGirl step points at the choose button
};
