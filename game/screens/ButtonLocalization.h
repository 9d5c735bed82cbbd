#pragma once
// A button bound to one language: from Start on, each click switches the game to it.

#include "engine/bus/Bus.h"
#include "engine/ui/Button.h"
#include "game/screens/GameLanguage.h"

class ButtonLocalization {
 public:
  ButtonLocalization(engine::Button& buttonChangeLanguage, GameLanguage langSystem)
      : buttonChangeLanguage(buttonChangeLanguage), langSystem(langSystem) {}
  ButtonLocalization(const ButtonLocalization&) = delete;
  ButtonLocalization& operator=(const ButtonLocalization&) = delete;

  void Start();

  engine::Button& buttonChangeLanguage;
  GameLanguage langSystem;

 private:
  engine::Subscription _click;
};
