#pragma once
// One figure of the character selector, made from its authored template: the figure of a
// character that can be chosen (activeState) or the locked one (closeState), one shown at a time.

#include <string>

#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "game/core/GirlViewTemplate.h"

class GirlView {
 public:
  GirlView(engine::Node& parent, std::string name, const GirlViewTemplate& view, engine::Vec2 size);
  GirlView(const GirlView&) = delete;
  GirlView& operator=(const GirlView&) = delete;

  void ActiveCharacter();
  void DisableCharacter();

  engine::Node& root;
  engine::Image& activeState;
  engine::Image& closeState;
  engine::RoutineHandle movement;  // the slide in progress, ended with the figure
};
