#pragma once
// One icon of the choice screen's strip: a character's portrait (or the empty-slot icon) on a
// button, with a highlight behind it for the selected one.
//
//   iconGirlButton_<i>
//     backgroundImage   the highlight
//     iconImage

#include <functional>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/render/Sprite.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "game/screens/ButtonScalable.h"

class IconGirlButton {
 public:
  IconGirlButton(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop);
  IconGirlButton(const IconGirlButton&) = delete;
  IconGirlButton& operator=(const IconGirlButton&) = delete;

  // Shows `icon`; a tap now calls `action` instead of what an earlier Init gave.
  void Init(const engine::Sprite& icon, std::function<void()> action);
  void ActivateBackground(bool active);

  ButtonScalable& button;
  engine::Image& backgroundImage;
  engine::Image& iconImage;

 private:
  engine::Subscription _action;
};
