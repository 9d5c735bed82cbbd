#pragma once
// The look the dialogue and chat share: chat bubbles (the character's on the left, the player's
// on the right), the blur laid over a photo that is still to be bought, and the pictures.
//
//   auto& bubble = dialogue_look::AddBubble(parent, "image", dialogue_look::GirlBubble);
//   auto& line = dialogue_look::AddBubbleText(parent, "text", style::Ink);
//   engine::Node& blur = dialogue_look::AddBlurOverlay(photo, "blurEffect", 160);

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
inline const engine::Sprite LockSprite{"Art/Dialogue/Lock.svg"};

// A rounded bubble of `color` stretched over `parent`; it leaves taps to what it belongs to.
engine::Image& AddBubble(engine::Node& parent, std::string name, engine::Color color);

// Words stretched over `parent`, inset by the bubble padding, left-aligned.
engine::Text& AddBubbleText(engine::Node& parent, std::string name, float fontSize, engine::Color color);

// What covers a photo still to be bought, stretched over `parent`: the picture beneath shows
// through a coarse mosaic of frosted tiles, with a lock in the middle. It takes no taps, so the
// photo under it stays tappable. `lockSize` is the lock's round plate.
engine::Node& AddBlurOverlay(engine::Node& parent, std::string name, float lockSize);

}  // namespace dialogue_look
