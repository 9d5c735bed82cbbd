#pragma once
// One bubble of a dialogue node: its picture and its words. Hiding disables both and leaves the
// bubble's node active, so a hidden bubble keeps its place.

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class DefaultDialogueAnswerView {
 public:
  DefaultDialogueAnswerView(engine::Image& image, engine::Text& text) : image(image), text(text) {}
  DefaultDialogueAnswerView(const DefaultDialogueAnswerView&) = delete;
  DefaultDialogueAnswerView& operator=(const DefaultDialogueAnswerView&) = delete;
  virtual ~DefaultDialogueAnswerView() = default;

  virtual void Show();
  virtual void Hide();
  bool IsShown() const { return image.enabled && text.active; }

  engine::Image& image;
  engine::Text& text;
};
