#pragma once
// Pictures drawn straight into a surface, where SDL's software renderer is slow: it blends a tinted
// copy through a general per-pixel path, and turns a picture by making a scaled and a turned copy of
// all of it every time it is drawn. Here a copy touches only the part of the picture that is not
// transparent, and a turned picture maps each target pixel back into it.

#include "engine/render/Damage.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlHandles.h"

namespace engine {

// A picture ready to be drawn into a surface: premultiplied ARGB pixels and the box of them that is
// not wholly transparent.
struct PicturePixels {
  SurfacePtr pixels;
  PixelBox opaque;
};

// Null when `surface` is null or cannot be converted.
std::unique_ptr<PicturePixels> MakePicturePixels(SurfacePtr surface);

// Blends `source` over the XRGB8888 `target` as `image` places it (stretched over its rect, cut to
// its fill amount, turned around the rect's centre, tinted), touching no pixel outside `clip`.
// Filtered bilinearly; the picture's edges fade out over a pixel.
void DrawTurned(SDL_Surface* target, const PicturePixels& source, const DrawImage& image, const PixelBox& clip);
// The same unturned: `source` has the rect's size in whole pixels and is copied to the rect's
// whole-pixel corner, cut to the fill amount.
void DrawUnturned(SDL_Surface* target, const PicturePixels& source, const DrawImage& image, const PixelBox& clip);

}  // namespace engine
