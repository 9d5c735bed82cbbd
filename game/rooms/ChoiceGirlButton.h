#pragma once
// The choice screen's button naming the character in front: tappable at full opacity for the one
// character that can be chosen, half transparent and locked for the others.
//
//   choiceGirlButton
//     backgroundOutlineImage, backgroundImage, label (localizationText), lockImage

#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"

class ChoiceGirlButton {
 public:
  static constexpr const char* LocalizationKey = "ChoiceGirlScreen.ChooseButton";  // "{0}": her name

  ChoiceGirlButton(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);
  ChoiceGirlButton(const ChoiceGirlButton&) = delete;
  ChoiceGirlButton& operator=(const ChoiceGirlButton&) = delete;

  void ChangeGirlName(const std::string& value);
  // Both images take the background's colour at `alpha`; only a fully opaque button can be tapped.
  void FadeChoiceButton(float alpha);
  void ActivateLockImage(bool active);

  ButtonScalable& button;
  engine::Image& backgroundOutlineImage;
  engine::Image& backgroundImage;
  engine::Text& label;
  engine::Image& lockImage;
  LocalizedText localizationText;
};
