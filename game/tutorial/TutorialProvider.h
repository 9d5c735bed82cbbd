#pragma once
// The tutorial's done flags, kept in the save: one int per step under "tutorial", keyed by the
// step's member name (tutorial_Greeting_). A step is done when its value is exactly 1.
//
// Starting a step: a component checks `IsTutorialShown(type)` and, if not done, publishes
// TutorialStartMessage{type}; TutorialScreen shows it. Reacting to a step's end: subscribe to
// TutorialEndMessage filtered by type. The provider itself reacts to the end of the three main
// screen steps by opening the screen they point at (closing Main first in horizontal orientation):
//   MainUpgradeButton  -> Upgrades
//   MainGalleryButton  -> Gallery
//   MainRouletteButton -> RoomStatusChangeRequest{LuckyWheel}, then LuckyWheel

#include "engine/bus/Bus.h"
#include "game/core/TypedStorage.h"
#include "game/screens/ScreenId.h"
#include "game/core/GameSettings.h"
#include "protocol/TutorialType.h"

class TutorialProvider {
 public:
  static constexpr const char* TutorialKey = "tutorial";

  TutorialProvider(GameSettings& gameSettings, engine::Bus& bus);

  // Stores 1 for the step (saved at once).
  void CompleteTutorial(TutorialType tutorialType);
  // Whether the stored value is exactly 1.
  bool IsTutorialShown(TutorialType tutorialType) const;

 private:
  // Closes Main first in horizontal orientation, then opens the target.
  void OpenFromMain(ScreenId target);

  GameSettings& _gameSettings;
  engine::Bus& _bus;
  IntStorage<TutorialType> _tutorialStorage;
  engine::DisposableBag _subscriptions;
};
