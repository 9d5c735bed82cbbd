/*
 * Builds the hub's frame, a stretched background with a settings button in the top-right corner,
 * and opens it when LoadMainSceneMessage arrives. Both ways of changing screens, the button and
 * that message, go over the bus.
 */
#include "game/screens/MainScreen.h"

#include "game/startup/StartupMessages.h"

namespace {

constexpr engine::Vec2 kCornerButtonSize{160, 160};
constexpr engine::Vec2 kCornerMargin{-40, 40};  // in from the top-right corner

}  // namespace

// Members are built in the order the class declares them, so `_openSettings`, which is given
// `settingsButton`, must stay declared after it.
MainScreen::MainScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::Main, bus, loop),
      background(content.AddChild<engine::Image>("background", engine::Sprite{"Art/Backgrounds/Main.svg"})),
      settingsButton(content.AddChild<ButtonScalable>("settingsButton", bus, loop)),
      _openSettings(settingsButton, bus, {ScreenId::Settings, true}) {
  background.Stretch();
  settingsButton.Place({1, 0}, kCornerMargin, kCornerButtonSize);
  auto& icon = settingsButton.AddChild<engine::Image>("icon", engine::Sprite{"Art/Icons/Settings.svg"});
  icon.Stretch();
  icon.raycastTarget = false;  // the button takes the taps
}

void MainScreen::Awake() {
  BaseScreen::Awake();
  _subscriptions += _bus.Subscribe<LoadMainSceneMessage>(
      [this](const LoadMainSceneMessage&) { _bus.Publish(ChangeScreenMessage{ScreenId::Main, true}); });
}
