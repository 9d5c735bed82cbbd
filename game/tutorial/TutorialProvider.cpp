/*
 * Stores which tutorial steps are done and turns the end of three hub button steps into screen
 * changes. The constructor subscribes a filtered handler for each of those steps, and the handlers
 * meet in OpenFromMain, which publishes the screen messages. The two halves are independent: a
 * step's end sets no flag here, that takes a call to CompleteTutorial.
 */
#include "game/core/CoreMessages.h"
#include "game/tutorial/TutorialProvider.h"

#include "game/screens/ScreenMessages.h"
#include "game/tutorial/TutorialMessages.h"

namespace {

// The filter keeps its own copy of the type, so it stays usable after this call returns.
auto EndOf(TutorialType type) {
  return [type](const TutorialEndMessage& m) { return m.tutorialType == type; };
}

}  // namespace

TutorialProvider::TutorialProvider(GameSettings& gameSettings, engine::Bus& bus)
    : _gameSettings(gameSettings), _bus(bus), _tutorialStorage(bus, TutorialKey) {
  // The handlers capture this, so the provider must stay at one address while subscribed.
  _subscriptions += _bus.Subscribe<TutorialEndMessage>(
      EndOf(TutorialType::MainUpgradeButton), [this](const TutorialEndMessage&) { OpenFromMain(ScreenId::Upgrades); });
  _subscriptions += _bus.Subscribe<TutorialEndMessage>(
      EndOf(TutorialType::MainGalleryButton), [this](const TutorialEndMessage&) { OpenFromMain(ScreenId::Gallery); });
  _subscriptions +=
      _bus.Subscribe<TutorialEndMessage>(EndOf(TutorialType::MainRouletteButton), [this](const TutorialEndMessage&) {
        _bus.Publish(RoomStatusChangeRequest{RoomType::LuckyWheel});
        OpenFromMain(ScreenId::LuckyWheel);
      });
}

void TutorialProvider::CompleteTutorial(TutorialType tutorialType) { _tutorialStorage.Set(tutorialType, 1); }

bool TutorialProvider::IsTutorialShown(TutorialType tutorialType) const {
  return _tutorialStorage.Get(tutorialType) == 1;
}

// In landscape the target screen takes the whole canvas, so the hub goes away first.
void TutorialProvider::OpenFromMain(ScreenId target) {
  if (_gameSettings.orientationType == OrientationType::Horizontal) {
    _bus.Publish(ChangeScreenMessage{ScreenId::Main, false});
  }
  _bus.Publish(ChangeScreenMessage{target, true});
}
