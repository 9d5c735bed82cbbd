#pragma once
// Draws a DrawList with one SDL renderer: the code the window and the headless renderer share.
// Coordinates are canvas pixels; the window maps the canvas to itself through its logical size.

#include <SDL.h>

#include <span>
#include <vector>

#include "engine/render/Damage.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"

namespace engine {

class Painter {
 public:
  // `target`, when the renderer draws into a surface the painter may write to: pictures go
  // straight into it, far faster than through SDL's software renderer.
  Painter(SDL_Renderer* renderer, const RenderAssets& assets, SDL_Surface* target = nullptr);

  // The whole frame, over whatever the target held.
  void Paint(const DrawList& list);
  // The frame over the one this painter drew last, into a target that still holds it (a surface):
  // only the boxes where the two frames can differ are redrawn, and those boxes are returned. The
  // first frame, a new canvas size or a new clear colour redraws the whole canvas.
  const std::vector<PixelBox>& Repaint(const DrawList& list);

 private:
  std::vector<PlacedCommand> Place(const DrawList& list);
  PixelBox Footprint(const DrawRect& command);
  PixelBox Footprint(const DrawImage& command);
  PixelBox Footprint(const DrawText& command);
  // The commands that reach `box`, cut to it.
  void DrawIn(const PixelBox& box, std::span<const PlacedCommand> placed);
  void Fill(const PixelBox& box, Color color);
  void SetClip(const PixelBox& box);

  void Draw(const DrawRect& command);
  void Draw(const DrawImage& command);
  void Draw(const DrawText& command);
  void Draw(const PushClip&) {}  // placing the commands gave each its clip
  void Draw(const PopClip&) {}

  void FillRounded(const SDL_FRect& area, int radius);
  void EndFrame();

  SDL_Renderer* _renderer;
  SDL_Surface* _target;
  PixelBox _clip;  // the clip set last
  SpriteCache _sprites;
  TextCache _texts;
  // What Repaint drew last, its commands placed, and the boxes it redrew.
  DrawList _last;
  std::vector<PlacedCommand> _lastPlaced;
  bool _hasLast = false;
  std::vector<PixelBox> _redrawn;
};

}  // namespace engine
