#pragma once
// A button that shrinks while pressed and springs back on release, and asks for the click sound.
// The animations run on real time; a change of application focus snaps it back to full size.

#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Tween.h"
#include "engine/ui/Button.h"

class ButtonScalable : public engine::Button {
 public:
  ButtonScalable(std::string name, engine::Bus& bus, engine::FrameLoop& loop);

 private:
  void ScaleTo(float target, engine::Ease ease);
  void OnApplicationFocus();

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  engine::TweenHandle _scaleAnimation;
  engine::DisposableBag _subscriptions;
};
