#pragma once
// The template of the node view the dialogue provider lends out: each view is made through the
// injection container, so its Construct gets the dialogue provider and the character controller.
// Bound before the services; it makes views only once they are all in place.
//
//   registry.Bind(std::make_unique<DialogueContentViewTemplate>(registry));   // first
//   std::unique_ptr<DialogueContentView> view = viewTemplate.Instantiate(parent);

#include <memory>

#include "engine/di/Registry.h"
#include "engine/ui/Node.h"

class DialogueContentView;

class DialogueContentViewTemplate {
 public:
  explicit DialogueContentViewTemplate(engine::Registry& container) : container(container) {}

  // A new view under `parent`, its Construct injected.
  std::unique_ptr<DialogueContentView> Instantiate(engine::Node& parent) const;

  engine::Registry& container;
};
