/*
 * Makes a node view in two steps: the constructor gets the bus and frame loop resolved from the
 * container, then the container injects Construct, so the view is handed over with its provider
 * and character controller requested.
 */
#include "game/dialogue/DialogueContentViewTemplate.h"

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "game/characters/NpcController.h"
#include "game/dialogue/DialogueContentView.h"
#include "game/dialogue/DialogueDataProvider.h"

std::unique_ptr<DialogueContentView> DialogueContentViewTemplate::Instantiate(engine::Node& parent) const {
  auto view = std::make_unique<DialogueContentView>(parent, container.Resolve<engine::Bus>(typeid(DialogueContentView)),
                                                    container.Resolve<engine::FrameLoop>(typeid(DialogueContentView)));
  container.Inject(*view, &DialogueContentView::Construct);
  return view;
}
