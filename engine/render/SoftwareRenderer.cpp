/*
 * Renders draw lists into an in-memory surface through an SDL software renderer and a Painter, and
 * reads the result back as single pixels or a PNG. Render first fits the surface to the list's
 * canvas, then has the painter repaint what changed. Surface, renderer and painter exist together
 * or are all null, which is how a failed canvas is recognised.
 */
#include "engine/render/SoftwareRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"
#include "engine/render/Painter.h"

namespace engine {
namespace {

// Makes the folder first, so a screenshot can go straight into a fresh output folder.
bool SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
  std::error_code ignored;  // a folder that cannot be made shows up as the failed write below
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  if (surface && IMG_SavePNG(surface, file.c_str()) == 0) return true;
  Log::Error("Screenshot not written: " + file.string() + " (" + (surface ? SDL_GetError() : "no frame") + ")");
  return false;
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(RenderAssets assets) : _assets(std::move(assets)) {
  const DrawList defaults;
  Resize(static_cast<int>(defaults.canvasWidth), static_cast<int>(defaults.canvasHeight));
}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::Render(const DrawList& list) {
  const int width = static_cast<int>(std::lround(list.canvasWidth));
  const int height = static_cast<int>(std::lround(list.canvasHeight));
  if (width != Width() || height != Height()) Resize(width, height);
  // Cleared first, so a frame without a painter reports no boxes rather than the previous frame's.
  _redrawn.clear();
  if (!_painter) return;
  _redrawn = _painter->Repaint(list);
  // SDL may batch draw calls; flushing puts them into the surface before PixelAt or Screenshot
  // reads it.
  SDL_RenderFlush(_renderer.get());
}

bool SoftwareRenderer::Screenshot(const std::filesystem::path& file) { return SavePng(_surface.get(), file); }

int SoftwareRenderer::Width() const { return _surface ? _surface->w : 0; }

int SoftwareRenderer::Height() const { return _surface ? _surface->h : 0; }

Color SoftwareRenderer::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return Color::Rgba(0, 0, 0);
  // Rows lie pitch bytes apart, which may be more than width * 4.
  const auto* row = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch;
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], _surface->format, &r, &g, &b);
  return Color::Rgba(r, g, b);
}

// Textures belong to one renderer, so a new canvas size starts the caches afresh.
void SoftwareRenderer::Resize(int width, int height) {
  // Users go before what they use: the painter's textures need a live renderer, and the renderer
  // its surface.
  _painter.reset();
  _renderer.reset();
  _surface.reset(width > 0 && height > 0
                     ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888)
                     : nullptr);
  if (_surface) _renderer.reset(SDL_CreateSoftwareRenderer(_surface.get()));
  if (!_renderer) {
    Log::Error("Canvas not created: " + std::to_string(width) + " x " + std::to_string(height) + " (" +
               SDL_GetError() + ")");
    // Without a renderer the surface goes too, so Width and Height give 0 and the next Render of a
    // non-empty canvas tries again.
    _surface.reset();
    return;
  }
  _painter = std::make_unique<Painter>(_renderer.get(), _assets, _surface.get());
}

}  // namespace engine
