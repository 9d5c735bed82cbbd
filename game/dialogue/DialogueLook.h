#pragma once
// The look the dialogue and chat share: chat bubbles (the character's on the left, the player's
// on the right) and the pictures. A photo still to be bought is blurred as the gallery blurs it
// (game/characters/ContentLook.h).
//
//   auto& bubble = dialogue_look::AddBubble(parent, "image", dialogue_look::GirlBubble);
//   auto& line = dialogue_look::AddBubbleText(parent, "text", style::Ink);

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/screens/Style.h"

namespace dialogue_look {

inline constexpr engine::Color GirlBubble = style::Lilac;
inline constexpr engine::Color PlayerText = style::Night;  // dark words on the light answer bubble
inline constexpr float BubbleRadius = 40;
inline constexpr float BubblePadding = 36;
inline constexpr float LineFont = 40;
inline constexpr float AnswerFont = 38;

inline const engine::Sprite AnswerBubbleSprite{"Art/Dialogue/AnswerBubble.svg"};
inline const engine::Sprite WrongAnswerBubbleSprite{"Art/Dialogue/AnswerBubbleWrong.svg"};

// A rounded bubble of `color` stretched over `parent`; it leaves taps to what it belongs to.
engine::Image& AddBubble(engine::Node& parent, std::string name, engine::Color color);

// Words stretched over `parent`, inset by the bubble padding, left-aligned.
engine::Text& AddBubbleText(engine::Node& parent, std::string name, float fontSize, engine::Color color);

}  // namespace dialogue_look
