/*
 * Turns pointer, click and focus events into changes of the button's scale. The animations share
 * one handle, so the newest takes over from the one before, and a click also publishes
 * ButtonClickedMessage.
 */
#include "game/screens/ButtonScalable.h"

#include <utility>

#include "game/screens/ScreenMessages.h"
#include "game/core/StartupMessages.h"

namespace {

constexpr float kPressedScale = 0.8f;
constexpr double kScaleDuration = 0.3;

}  // namespace

ButtonScalable::ButtonScalable(std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : Button(std::move(name)), _bus(bus), _loop(loop) {
  _subscriptions += onPointerDown.Add([this] { ScaleTo(kPressedScale, engine::Ease::OutCubic); });
  _subscriptions += onPointerUp.Add([this] { ScaleTo(1, engine::Ease::OutBack); });
  _subscriptions += onPointerExit.Add([this] { ScaleTo(1, engine::Ease::OutBack); });
  _subscriptions += onClick.Add([this] {
    ScaleTo(1, engine::Ease::OutBack);
    _bus.Publish(ButtonClickedMessage{});
  });
  _subscriptions += bus.Subscribe<ApplicationFocusMessage>([this](const ApplicationFocusMessage&) { OnApplicationFocus(); });
}

// Starts from the current scale: a press released at 0.9 springs back from 0.9, without a jump.
void ButtonScalable::ScaleTo(float target, engine::Ease ease) {
  // Replacing the handle stops the previous animation where it is.
  _scaleAnimation =
      _loop.Play(engine::ScaleTween(scale, target, kScaleDuration, [this](float s) { scale = s; }).SetEase(ease));
}

void ButtonScalable::OnApplicationFocus() {
  // Killed first, or the running tween would go on writing its own scale over the 1.
  _scaleAnimation.Kill();
  scale = 1;
}
