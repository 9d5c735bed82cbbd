/*
 * Builds a button whose two images only draw while the button itself takes the tap; Init can be
 * called again to give the same button another icon and action.
 */
#include "game/rooms/IconGirlButton.h"

#include <utility>

#include "game/screens/Style.h"

namespace {

constexpr float kIconInset = 18;

}  // namespace

IconGirlButton::IconGirlButton(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : button(parent.AddChild<ButtonScalable>(std::move(name), bus, loop)),
      backgroundImage(style::AddPanel(button, "backgroundImage", style::Gold)),
      iconImage(button.AddChild<engine::Image>("iconImage")) {
  button.SetChildOrder({&backgroundImage, &iconImage});
  backgroundImage.Stretch();
  backgroundImage.cornerRadius = style::PanelRadius;
  iconImage.Stretch({kIconInset, kIconInset}, {-kIconInset, -kIconInset});
  // Neither image may catch a tap, since both cover the button that has to receive it.
  backgroundImage.raycastTarget = false;
  iconImage.raycastTarget = false;
  ActivateBackground(false);
}

void IconGirlButton::Init(const engine::Sprite& icon, std::function<void()> action) {
  iconImage.sprite = icon;
  _action = button.onClick.Add(std::move(action));  // replacing the subscription drops the old action
}

// Toggles only the image's own drawing, so the icon stays visible in both states.
void IconGirlButton::ActivateBackground(bool active) { backgroundImage.enabled = active; }
