/*
 * Builds the choose button in layers, from the outline at the back to the lock in front, and
 * changes its look on request. The name, the fade and the lock are set separately, and none of the
 * three setters touches what another one sets. A caller that switches to another character
 * therefore has to call all three, as ChoiceGirlScreen does on a ChoiceGirlRequest.
 */
#include "game/rooms/ChoiceGirlButton.h"

#include <vector>

#include "game/screens/Style.h"

namespace {

constexpr float kOutline = 8;
constexpr engine::Vec2 kLockSize{96, 96};

}  // namespace

ChoiceGirlButton::ChoiceGirlButton(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : button(parent.AddChild<ButtonScalable>("choiceGirlButton", bus, loop)),
      backgroundOutlineImage(style::AddPanel(button, "backgroundOutlineImage", style::Rose)),
      backgroundImage(style::AddPanel(button, "backgroundImage", style::Rose)),
      label(style::AddLabel(button, "label", style::ButtonFont)),
      lockImage(button.AddChild<engine::Image>("lockImage", engine::Sprite{"Art/Icons/Lock.svg"})),
      localizationText(label) {
  button.SetChildOrder({&backgroundOutlineImage, &backgroundImage, &label, &lockImage});
  backgroundOutlineImage.Stretch({-kOutline, -kOutline}, {kOutline, kOutline});
  // Grown by the same 8 as the outline's overhang, so both curves share a centre and the rim keeps
  // an even width round the corners.
  backgroundOutlineImage.cornerRadius = style::ButtonRadius + kOutline;
  backgroundImage.Stretch();
  backgroundImage.cornerRadius = style::ButtonRadius;
  for (engine::Image* image : {&backgroundOutlineImage, &backgroundImage, &lockImage}) image->raycastTarget = false;
  lockImage.Place({1, 0.5f}, {-24, 0}, kLockSize);
  localizationText.LocalizeWithKeyAndParams(LocalizationKey, std::vector<std::string>{""});
}

void ChoiceGirlButton::ChangeGirlName(const std::string& value) { localizationText.SetParams(std::vector{value}); }

void ChoiceGirlButton::FadeChoiceButton(float alpha) {
  const engine::Color faded = backgroundImage.color.WithAlpha(alpha);
  backgroundImage.color = faded;
  backgroundOutlineImage.color = faded;
  button.interactable = alpha == 1;
}

void ChoiceGirlButton::ActivateLockImage(bool active) { lockImage.active = active; }
