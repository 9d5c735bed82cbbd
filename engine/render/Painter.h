#pragma once
// Draws a DrawList with one SDL renderer: the code the window and the headless renderer share.
// Coordinates are canvas pixels; the window maps the canvas to itself through its logical size.

#include <SDL.h>

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"

namespace engine {

class Painter {
 public:
  Painter(SDL_Renderer* renderer, const RenderAssets& assets);

  void Paint(const DrawList& list);

 private:
  void Draw(const DrawRect& command);
  void Draw(const DrawImage& command);
  void Draw(const DrawText& command);
  void Draw(const PushClip& command);
  void Draw(const PopClip& command);

  void FillRounded(const SDL_FRect& area, int radius);
  void ApplyClip();

  SDL_Renderer* _renderer;
  SpriteCache _sprites;
  TextCache _texts;
  std::vector<SDL_Rect> _clips;  // each already cut to the ones below it
};

}  // namespace engine
