/*
 * Adds the two layers of a chat bubble, a rounded picture and padded words, each sized by its
 * parent.
 */
#include "game/dialogue/DialogueLook.h"

#include <string>
#include <utility>

namespace dialogue_look {

engine::Image& AddBubble(engine::Node& parent, std::string name, engine::Color color) {
  auto& bubble = parent.AddChild<engine::Image>(std::move(name));
  bubble.Stretch();
  bubble.color = color;
  bubble.cornerRadius = BubbleRadius;
  bubble.raycastTarget = false;
  return bubble;
}

engine::Text& AddBubbleText(engine::Node& parent, std::string name, float fontSize, engine::Color color) {
  auto& text = style::AddLabel(parent, std::move(name), fontSize, color);
  // The right inset is negative, measured from the right edge: 600 wide leaves 528 for words.
  text.Stretch({BubblePadding, 0}, {-BubblePadding, 0});
  text.align = engine::TextAlign::Left;
  return text;
}

}  // namespace dialogue_look
