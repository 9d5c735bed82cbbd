#pragma once
// A switch of the settings screen: a scalable button with an `icon` showing the switch's state.
// Init replaces the action, so showing the screen again never stacks handlers; the button's own
// click behaviour (the spring and the click sound) stays.

#include <functional>
#include <string>
#include <utility>

#include "engine/bus/Bus.h"
#include "engine/render/Sprite.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class SettingsButton {
 public:
  // The button, named `name`, goes under `parent` with its background and icon.
  SettingsButton(engine::Node& parent, std::string name, engine::Bus& bus, engine::FrameLoop& loop);
  SettingsButton(const SettingsButton&) = delete;
  SettingsButton& operator=(const SettingsButton&) = delete;

  void Init(std::function<void()> action);
  void UpdateSprite(engine::Sprite sprite) { icon.sprite = std::move(sprite); }

  engine::Button& button;
  engine::Image& icon;

 private:
  engine::Subscription _action;
};
