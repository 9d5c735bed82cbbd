#include "game/screens/SettingsButton.h"

#include <utility>

#include "game/screens/Style.h"

SettingsButton::SettingsButton(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop)
    : button(style::AddButton(parent, std::move(name), bus, loop, style::Lilac)),
      icon(button.AddChild<engine::Image>("icon")) {
  icon.raycastTarget = false;  // the button takes the taps
}

void SettingsButton::Init(std::function<void()> action) {
  _action = button.onClick.Add(std::move(action));  // replacing the subscription ends the previous action
}
