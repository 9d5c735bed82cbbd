/*
 * Makes one cheat button out of a resource and a signed amount, the sign choosing the wording of
 * both its name and its label.
 */
#include "game/cheats/CheatResourceButton.h"

#include <utility>

#include "engine/data/Format.h"

// Name() runs while `button` is being initialised and reads `type` and `resourceCount`, so those
// two must stay declared before it.
CheatResourceButton::CheatResourceButton(engine::Node& container, ResourceType type, int resourceCount,
                                         const CheatButtonTemplate& look, engine::Bus& bus, engine::FrameLoop& loop)
    : type(type),
      resourceCount(resourceCount),
      button(cheats::AddButton(container, Name(), look, bus, loop)),
      text(*button.Find<engine::Text>("label")) {
  text.text = engine::Format(IsEarn() ? "+ {0} {1}" : "- {0} {1}", Amount(), ToString(type));
}

void CheatResourceButton::Init(std::function<void()> action) { _click = button.onClick.Add(std::move(action)); }

std::string CheatResourceButton::Name() const {
  return engine::Format(IsEarn() ? "{0}_Earn_{1}" : "{0}_Spend_{1}", ToString(type), Amount());
}
