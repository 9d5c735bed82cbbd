/*
 * Builds one carousel figure from two pictures that fill a common root, so moving the root moves
 * whichever is shown. The constructor does not pick between them: the caller has to follow it with
 * ActiveCharacter or DisableCharacter, as GirlsSelector::ShowGirls does.
 */
#include "game/rooms/GirlView.h"

#include <utility>

namespace {

engine::Image& AddState(engine::Node& root, std::string name, const engine::Sprite& sprite) {
  auto& state = root.AddChild<engine::Image>(std::move(name), sprite);
  state.Stretch();
  state.raycastTarget = false;  // the selector is swiped, not tapped
  return state;
}

}  // namespace

GirlView::GirlView(engine::Node& parent, std::string name, const GirlViewTemplate& view, engine::Vec2 size)
    : root(parent.AddChild(std::move(name))),
      activeState(AddState(root, "activeState", view.activeState)),
      closeState(AddState(root, "closeState", view.closeState)) {
  root.SetChildOrder({&activeState, &closeState});
  root.Place({0.5f, 0.5f}, {0, 0}, size);
}

void GirlView::ActiveCharacter() {
  activeState.active = true;
  closeState.active = false;
}

void GirlView::DisableCharacter() {
  activeState.active = false;
  closeState.active = true;
}
