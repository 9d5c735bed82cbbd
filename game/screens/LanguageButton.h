#pragma once
// One row of the language list: the language's own name (itself a translated text) and a check
// `image` on the row of the current language. The row's node is named after the language's
// member ("English") once Init has run.

#include <functional>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/screens/GameLanguage.h"
#include "game/screens/LocalizedText.h"

class LanguageButton {
 public:
  // The row goes under `container`; it shows nothing until Init.
  LanguageButton(engine::Node& container, engine::Bus& bus, engine::FrameLoop& loop);
  LanguageButton(const LanguageButton&) = delete;
  LanguageButton& operator=(const LanguageButton&) = delete;

  // The key of a language's name: "LanguageScreen.LanguageButton.English".
  static std::string LocalizationKey(GameLanguage language);

  // Takes the language, shows the mark when `isSelected`; each click runs `action`.
  void Init(bool isSelected, GameLanguage systemLanguage, std::function<void()> action);
  void SelectButton(bool active);
  GameLanguage GetLanguage() const { return language; }

  engine::Button& button;
  engine::Image& image;
  LocalizedText localizationText;

 private:
  engine::Image& _background;
  GameLanguage language = GameLanguage::English;
  engine::Subscription _click;
};
