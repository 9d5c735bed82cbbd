#pragma once
// How the cheat menu's buttons of one kind look; the menu makes them from it on every show.

#include <string>
#include <utility>

#include "engine/bus/Bus.h"
#include "engine/render/Color.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Vec2.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/Style.h"

struct CheatButtonTemplate {
  engine::Vec2 size;
  engine::Color color;
  float fontSize = style::BodyFont;
  bool bold = true;
};

namespace cheats {

// A button of `look` named `name` under `parent`, with a centred bold "label"; the holder places it.
inline ButtonScalable& AddButton(engine::Node& parent, std::string name, const CheatButtonTemplate& look,
                                 engine::Bus& bus, engine::FrameLoop& loop) {
  auto& button = style::AddButton(parent, std::move(name), bus, loop, look.color);
  button.sizeDelta = look.size;
  auto& label = style::AddLabel(button, "label", look.fontSize);
  label.Stretch({4, 0}, {-4, 0});
  label.bold = look.bold;
  return button;
}

}  // namespace cheats
