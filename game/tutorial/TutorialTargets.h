#pragma once
// The keys under which the screens register, in TransformsRegistry, the nodes the tutorial steps
// point at (TutorialData.parentKey). A screen keeps its target registered for as long as it lives:
//
//   TransformRegistrator _tutorialTarget{choiceGirlButton, TutorialTargets::ChoiceGirlButton};
//
// Nodes rebuilt on every show (list rows) are registered again after each build.

namespace TutorialTargets {

// Main's root; the main screen steps name its buttons as childKey (upgradeButton, galleryButton,
// rouletteButton).
inline constexpr const char* MainScreen = "MainScreen";
// The character-choice screen's choose button.
inline constexpr const char* ChoiceGirlButton = "ChoiceGirlButton";
// The upgrades screen: the first row of the Beauty list.
inline constexpr const char* UpgradesFirstBeautyElement = "UpgradesFirstBeautyElement";
// The dialogue screen: the panel holding the player's answer buttons.
inline constexpr const char* DialogueAnswers = "DialogueAnswers";
// The gallery: the first thumbnail of the list, and the full-size view's back button.
inline constexpr const char* GalleryFirstContent = "GalleryFirstContent";
inline constexpr const char* GalleryFullSizeBackButton = "GalleryFullSizeBackButton";
// The wheel screen's spin button.
inline constexpr const char* RouletteSpinButton = "RouletteSpinButton";

}  // namespace TutorialTargets
