#pragma once
// Turned pictures drawn straight into a surface. SDL's software renderer turns a picture by making
// a scaled copy and a turned copy of all of it every time it is drawn; this maps each target pixel
// back into the picture instead, and only over the part of the picture that is not transparent.

#include "engine/render/Damage.h"
#include "engine/render/DrawList.h"
#include "engine/render/SdlHandles.h"

namespace engine {

// A picture ready to be drawn turned: premultiplied ARGB pixels and the box of them that is not
// wholly transparent.
struct TurnSource {
  SurfacePtr pixels;
  PixelBox opaque;
};

// Null when `surface` is null or cannot be converted.
std::unique_ptr<TurnSource> MakeTurnSource(SurfacePtr surface);

// Blends `source` over the XRGB8888 `target` as `image` places it (stretched over its rect, cut to
// its fill amount, turned around the rect's centre, tinted), touching no pixel outside `clip`.
// Filtered bilinearly; the picture's edges fade out over a pixel.
void DrawTurned(SDL_Surface* target, const TurnSource& source, const DrawImage& image, const PixelBox& clip);

}  // namespace engine
