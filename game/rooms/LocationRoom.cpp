/*
 * Switches three sibling rooms by their active flags, and turns room requests and the main-scene
 * message into screen, tutorial and character messages. Construct must run before either message
 * arrives, because the handlers read the provider and settings it stores. The starting state is
 * the first that applies of greeting, main-screen step and plain start; the Try methods publish
 * the step's messages themselves, and their result tells the caller which room to show.
 */
#include "game/core/CoreMessages.h"
#include "game/rooms/LocationRoom.h"

#include <utility>

#include "engine/ui/Image.h"
#include "game/characters/CharacterMessages.h"
#include "game/offers/OfferMessages.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/Style.h"
#include "game/core/StartupMessages.h"
#include "game/tutorial/TutorialMessages.h"

namespace {

engine::Node& AddRoom(engine::Node& parent, const char* name) {
  auto& room = parent.AddChild(name);
  room.Stretch();
  return room;
}

// Beneath everything else in the room.
void AddBackground(engine::Node& room, engine::Sprite sprite, engine::Color color = {}) {
  auto& background = room.AddChild<engine::Image>("background", std::move(sprite));
  background.Stretch();
  background.color = color;
  background.raycastTarget = false;  // a room is looked at; its figures take the taps
  background.SetAsFirstSibling();
}

}  // namespace

LocationRoom::LocationRoom(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : root(AddRoom(parent, "LocationRoom")),
      mainSceneRoom(AddRoom(root, "mainSceneRoom")),
      luckyWheelRoom(AddRoom(root, "luckyWheelRoom")),
      choiceGirlRoom(AddRoom(root, "choiceGirlRoom")),
      girlsSelector(choiceGirlRoom, bus, loop),
      _bus(bus),
      _loop(loop) {
  root.SetChildOrder({&mainSceneRoom, &luckyWheelRoom, &choiceGirlRoom});
  AddBackground(luckyWheelRoom, {}, style::Night);
  AddBackground(choiceGirlRoom, engine::Sprite{"Art/Backgrounds/Loading.svg"});
  // Activate rather than ShowMainRoom, so no ShowCharacterMessage goes out during construction.
  Activate(mainSceneRoom);
  _subscriptions += bus.Subscribe<LoadMainSceneMessage>([this](const LoadMainSceneMessage&) { OnLoadMainScene(); });
  _subscriptions += bus.Subscribe<RoomStatusChangeRequest>(
      [this](const RoomStatusChangeRequest& request) { OnRoomStatusChange(request.roomType); });
}

void LocationRoom::Construct(TutorialProvider& tutorialProvider, GameSettings& gameSettings) {
  _tutorialProvider = &tutorialProvider;
  _gameSettings = &gameSettings;
}

void LocationRoom::ShowRoom(RoomType roomType) {
  switch (roomType) {
    case RoomType::Main:
      ShowMainRoom();
      break;
    case RoomType::LuckyWheel:
      ShowLuckyWheelRoom();
      break;
    case RoomType::ChoiceGirl:
      ShowChoiceRoom();
      break;
  }
}

void LocationRoom::OnLoadMainScene() {
  if (_gameSettings->orientationType == OrientationType::Vertical) {
    // The vertical start waits a frame in the middle, so it runs as a routine; the rest of this
    // method serves the other orientations.
    _firstRun = _loop.Start(VerticalFirstRun());
    return;
  }
  // These calls act as well as test: a true result means the step has already been started, so the
  // chain must stop there or a second step would start on top of it.
  if (TryStartGreeting()) {
    ShowChoiceRoom();
  } else if (TryStartMainScreenStep()) {
    ShowMainRoom();
  } else {
    _bus.Publish(ChangeScreenMessage{ScreenId::Main, true});
    _bus.Publish(FirstShowOfferMessage{});
    ShowMainRoom();
  }
}

// The main screen comes up at once, its speech bubble held back until no tutorial step is due.
engine::Routine LocationRoom::VerticalFirstRun() {
  _bus.Publish(ChangeScreenMessage{ScreenId::Main, true});
  _bus.Publish(ChangeScreenMessage{ScreenId::CharacterSpeakingPopup, false});
  // The tutorial state is read only after this wait, so a step marked as shown in the meantime is
  // not started.
  co_await engine::NextFrame();
  if (TryStartGreeting()) {
    ShowChoiceRoom();
  } else if (TryStartMainScreenStep()) {
    ShowMainRoom();
  } else {
    // Unlike the branches above, this one switches no room and publishes no ShowCharacterMessage;
    // the constructor has already made the main room active.
    _bus.Publish(EnableMainUIMessage{});
    _bus.Publish(ChangeScreenMessage{ScreenId::CharacterSpeakingPopup, true});
    _bus.Publish(FirstShowOfferMessage{});
  }
}

void LocationRoom::OnRoomStatusChange(RoomType roomType) {
  // The result is ignored because the room is shown either way; a due step's messages go out
  // before the room changes.
  if (roomType == RoomType::Main) TryStartMainScreenStep();
  ShowRoom(roomType);
}

void LocationRoom::ShowMainRoom() {
  Activate(mainSceneRoom);
  _bus.Publish(ShowCharacterMessage{true});
}

void LocationRoom::ShowLuckyWheelRoom() {
  Activate(luckyWheelRoom);
  _bus.Publish(ShowCharacterMessage{false});
}

void LocationRoom::ShowChoiceRoom() {
  Activate(choiceGirlRoom);
  // The figures are made afresh on each visit, so the carousel starts from the first one again.
  girlsSelector.ShowGirls();
  _bus.Publish(ShowCharacterMessage{false});
}

void LocationRoom::Activate(const engine::Node& room) {
  // Compares addresses, so showing one room hides the other two in the same pass; a node that is
  // none of the three would hide them all.
  for (engine::Node* each : {&mainSceneRoom, &luckyWheelRoom, &choiceGirlRoom}) each->active = each == &room;
}

bool LocationRoom::TryStartGreeting() {
  if (_tutorialProvider->IsTutorialShown(TutorialType::Greeting)) return false;
  _bus.Publish(ChangeScreenMessage{ScreenId::ChoiceGirl, true});
  _bus.Publish(TutorialStartMessage{TutorialType::Greeting});
  return true;
}

bool LocationRoom::TryStartMainScreenStep() {
  // The short circuit starts at most one step per call. With the upgrade step shown and the
  // gallery step not, the first call returns false, the second finds its predecessor shown and
  // starts the gallery step, and the roulette step is not tried.
  return TryStartMainStep(TutorialType::MainUpgradeButton, TutorialType::None) ||
         TryStartMainStep(TutorialType::MainGalleryButton, TutorialType::MainUpgradeButton) ||
         TryStartMainStep(TutorialType::MainRouletteButton, TutorialType::MainGalleryButton);
}

// `step` is due when it is not done yet and the step `after` it (None: nothing) is.
bool LocationRoom::TryStartMainStep(TutorialType step, TutorialType after) {
  if (_tutorialProvider->IsTutorialShown(step)) return false;
  if (after != TutorialType::None && !_tutorialProvider->IsTutorialShown(after)) return false;
  _bus.Publish(ChangeScreenMessage{ScreenId::Main, true});
  _bus.Publish(TutorialStartMessage{step});
  return true;
}
