#pragma once
// The world behind the screens: three rooms, one shown at a time (the main room with the character
// in her flat, the lucky-wheel room and the character-choice carousel), switched on request. When
// the main scene is ready it decides where a player starts: the character choice on a fresh save
// (the Greeting tutorial step), else the main room with the next main-screen tutorial step that is
// due, else the plain main room with the first offer.
//
//   LocationRoom
//     mainSceneRoom     the flat (FlatController) and the character (CharacterView)
//     luckyWheelRoom
//     choiceGirlRoom    the carousel (GirlsSelector)

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/ui/Node.h"
#include "game/core/RoomType.h"
#include "game/rooms/GirlsSelector.h"
#include "game/core/GameSettings.h"
#include "game/tutorial/TutorialProvider.h"
#include "protocol/TutorialType.h"

class LocationRoom {
 public:
  // Fills `parent` (the canvas, beneath the screens) and listens from now on. The main room shows.
  LocationRoom(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);
  LocationRoom(const LocationRoom&) = delete;
  LocationRoom& operator=(const LocationRoom&) = delete;

  void Construct(TutorialProvider& tutorialProvider, GameSettings& gameSettings);

  void ShowRoom(RoomType roomType);

  engine::Node& root;
  engine::Node& mainSceneRoom;
  engine::Node& luckyWheelRoom;
  engine::Node& choiceGirlRoom;
  GirlsSelector girlsSelector;

 private:
  void OnLoadMainScene();
  engine::Routine VerticalFirstRun();
  void OnRoomStatusChange(RoomType roomType);
  void ShowMainRoom();
  void ShowLuckyWheelRoom();
  void ShowChoiceRoom();
  void Activate(const engine::Node& room);

  // Each starts its tutorial step when due and tells whether it did.
  bool TryStartGreeting();
  // The upgrade, gallery and roulette steps of the main screen, in that order; at most one is due.
  bool TryStartMainScreenStep();
  bool TryStartMainStep(TutorialType step, TutorialType after);

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  TutorialProvider* _tutorialProvider = nullptr;
  GameSettings* _gameSettings = nullptr;
  engine::DisposableBag _subscriptions;
  engine::RoutineHandle _firstRun;
};
