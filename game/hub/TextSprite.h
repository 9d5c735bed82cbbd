#pragma once
// A picture with a number or word beside it (a wallet counter): `image`, a square of `iconSize`
// at the left middle, and `text` filling the rest. Both are set through the write-only Text and
// Sprite.
//
//   auto& dollars = strip.AddChild<TextSprite>("dollars", 96);
//   dollars.Sprite(engine::Sprite{"Art/Icons/Money.svg"});
//   dollars.Text("250");

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"

class TextSprite : public engine::Node {
 public:
  TextSprite(std::string name, float iconSize);

  void Text(const std::string& value) { text.text = value; }
  void Sprite(const engine::Sprite& value) { image.overrideSprite = value; }

  engine::Image& image;
  engine::Text& text;
};
