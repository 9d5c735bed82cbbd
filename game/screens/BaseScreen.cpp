/*
 * Ties a screen's root node to the messages carrying its id: Awake subscribes with a filter, and
 * each message sets the active flag, runs the animation and then calls OnShow or OnHide. Before
 * Awake the screen reacts to none.
 */
#include "game/screens/BaseScreen.h"

#include <string>

#include "engine/log/Log.h"

BaseScreen::BaseScreen(engine::Node& parent, ScreenId screenId, engine::Bus& bus, engine::FrameLoop& loop)
    : screenId(screenId), content(parent.AddChild(std::string(ToString(screenId)))), _bus(bus), _loop(loop) {
  content.Stretch();
}

void BaseScreen::Awake() {
  const ScreenId id = screenId;
  _subscriptions += _bus.Subscribe<ChangeScreenMessage>(
      [id](const ChangeScreenMessage& m) { return m.screenId == id; },
      [this](const ChangeScreenMessage& m) { OnChangeScreenMessage(m); });
}

void BaseScreen::Start() { engine::Log::Info(content.name); }

void BaseScreen::OnChangeScreenMessage(const ChangeScreenMessage& message) {
  // The previous state is not compared, so a repeated message runs the animation and the hook
  // again.
  content.active = message.enabled;
  AnimateShow();
  if (message.enabled) {
    OnShow();
  } else {
    OnHide();
  }
}

void BaseScreen::AnimateShow() {
  if (!animateOnShow) return;
  content.scale = 0;
  // Replacing the handle stops the animation still running.
  _showAnimation = _loop.Play(
      engine::ScaleTween(0, 1, 0.4, [this](float s) { content.scale = s; }).SetEase(engine::Ease::OutBack));
}

void BaseScreen::ReturnToMain() {
  _bus.Publish(ChangeScreenMessage{screenId, false});
  _bus.Publish(ChangeScreenMessage{ScreenId::Main, true});
}
