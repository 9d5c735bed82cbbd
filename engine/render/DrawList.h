#pragma once
// What one frame draws, in order, on the virtual canvas (1080 x 1920 portrait, 1920 x 1080
// landscape; y grows downwards). The UI tree fills a DrawList; a renderer (SDL2 in the window,
// software for headless runs and screenshots) turns it into pixels. Neither side knows the other.

#include <string>
#include <variant>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class TextAlign { Left, Center, Right };

// A filled rectangle, optionally with rounded corners.
struct DrawRect {
  Rect rect;
  Color color;
  float cornerRadius = 0;
  friend bool operator==(const DrawRect&, const DrawRect&) = default;
};

// A picture stretched over `rect`, tinted by `color` (alpha included), turned by `rotation`
// degrees clockwise around the rect's centre, and cut to `fillAmount` (0..1) from the left, as a
// horizontal fill bar does.
struct DrawImage {
  Sprite sprite;
  Rect rect;
  Color color;
  float rotation = 0;
  float fillAmount = 1;
  friend bool operator==(const DrawImage&, const DrawImage&) = default;
};

// UTF-8 text laid out inside `rect`: wrapped at its width, `fontSize` in canvas pixels. With
// `shrinkToFit` it stays on its lines and is scaled down, when wider, to the rect's width.
struct DrawText {
  std::string text;
  Rect rect;
  Color color;
  float fontSize = 40;
  TextAlign align = TextAlign::Left;
  bool bold = false;
  bool shrinkToFit = false;
  friend bool operator==(const DrawText&, const DrawText&) = default;
};

// Everything until the matching PopClip is cut to the rect (scroll views); clips nest.
struct PushClip {
  Rect rect;
  friend bool operator==(const PushClip&, const PushClip&) = default;
};
struct PopClip {
  friend bool operator==(const PopClip&, const PopClip&) = default;
};

using DrawCommand = std::variant<DrawRect, DrawImage, DrawText, PushClip, PopClip>;

struct DrawList {
  float canvasWidth = 1080;
  float canvasHeight = 1920;
  Color clearColor = Color::Rgba(0, 0, 0);
  std::vector<DrawCommand> commands;
};

}  // namespace engine
