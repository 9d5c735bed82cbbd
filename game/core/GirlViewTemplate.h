#pragma once
// The authored template of one figure of the character selector: the art of its two states.

#include "engine/render/Sprite.h"

struct GirlViewTemplate {
  engine::Sprite activeState{};  // the figure of a character that can be chosen
  engine::Sprite closeState{};   // the locked figure
};
