#pragma once
// The character's tap area, laid over her figure: a tap tells whoever listens (the speech bubble)
// that the player touched her.

#include <string>

#include "engine/bus/Bus.h"
#include "engine/ui/Button.h"

class CharacterClickHandler : public engine::Button {
 public:
  CharacterClickHandler(std::string name, engine::Bus& bus);

 private:
  engine::Subscription _click;
};
