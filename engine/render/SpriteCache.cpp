/*
 * Answers a request for a picture at a given size from a frame cache: Get with a texture,
 * GetPixels with pixels in memory. On a miss both go through Rasterise, which scales a raster
 * file, stretches the last raster of an SVG or renders the SVG afresh; Load then turns the surface
 * into a texture for Get. Paths that fail on either route land in one shared set, which both
 * methods check first.
 */
#include "engine/render/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/log/Log.h"

namespace engine {
namespace {

bool IsSvg(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // tolower needs a value in the unsigned char range, hence the lambda's parameter type; lowering
  // makes "Money.SVG" count as well.
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
  return extension == ".svg";
}

SDL_Surface* LoadSvg(const std::filesystem::path& file, int width, int height) {
  SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
  if (!source) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, width, height);
  // IMG_LoadSizedSVG_RW leaves the stream open, so it is closed here whether or not a surface came
  // back.
  SDL_RWclose(source);
  return surface;
}

// `source` stretched to `width` x `height`, as ARGB8888.
SurfacePtr Stretched(SDL_Surface* source, int width, int height) {
  // SDL_SoftStretchLinear works between 32-bit surfaces of one format, so the conversion has to
  // come before the stretch.
  SurfacePtr converted(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!converted || (converted->w == width && converted->h == height)) return converted;
  SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!scaled || SDL_SoftStretchLinear(converted.get(), nullptr, scaled.get(), nullptr) != 0) return nullptr;
  return scaled;
}

// A raster picture scaled, once, to the size it is drawn at: drawn unscaled, a picture gives the
// same pixels however a redraw clips it.
SDL_Surface* LoadScaled(const std::filesystem::path& file, int width, int height) {
  SurfacePtr loaded(IMG_Load(file.c_str()));
  return loaded ? Stretched(loaded.get(), width, height).release() : nullptr;
}

// Within a tenth of the size a picture was rasterised at, stretching that raster is as sharp as
// rasterising anew, and far cheaper: a breathing character changes size every few frames.
bool CloseTo(const SDL_Surface& made, int width, int height) {
  // A raster 100 wide serves widths 90 to 110; at 111 the difference gives 11 * 10 = 110 > 100, so
  // the SVG is rendered again.
  return std::abs(width - made.w) * 10 <= made.w && std::abs(height - made.h) * 10 <= made.h;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path contentDir)
    : _renderer(renderer),
      _contentDir(std::move(contentDir)),
      _white(Solid(255, 255, 255)),
      _placeholder(Solid(255, 0, 255)) {}

SDL_Texture* SpriteCache::Get(const Sprite& sprite, int width, int height) {
  if (sprite.IsEmpty()) return _white.get();
  // A failure at one size, from Get or GetPixels, rules the path out at every size, so the file is
  // not tried again.
  if (_failed.contains(sprite.path)) return _placeholder.get();
  width = std::max(width, 1);
  height = std::max(height, 1);
  SDL_Texture* texture = _textures.Get({sprite.path, width, height}, [&] { return Load(sprite.path, width, height); });
  return texture ? texture : _placeholder.get();
}

const PicturePixels* SpriteCache::GetPixels(const Sprite& sprite, int width, int height) {
  if (sprite.IsEmpty() || _failed.contains(sprite.path)) return nullptr;
  width = std::max(width, 1);
  height = std::max(height, 1);
  return _pixels.Get({sprite.path, width, height},
                          [&] { return MakePicturePixels(Rasterise(sprite.path, width, height)); });
}

SurfacePtr SpriteCache::Rasterise(const std::string& path, int width, int height) {
  const std::filesystem::path file = _contentDir / path;
  if (!IsSvg(path)) {
    SurfacePtr surface(LoadScaled(file, width, height));
    if (!surface) Failed(path);
    return surface;
  }
  if (SDL_Surface* made = _rasters.Find(path); made && CloseTo(*made, width, height)) {
    // The stretched result is not put into _rasters, so errors don't build up: from a raster 100
    // wide, 109 is stretched, but 118 is compared with 100 and rendered anew.
    return Stretched(made, width, height);
  }
  SurfacePtr surface(LoadSvg(file, width, height));
  if (!surface) {
    Failed(path);
    return nullptr;
  }
  // The caller takes ownership of `surface`, so the cache needs a copy of its own for later
  // stretching.
  SurfacePtr copy(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  _rasters.Put(path, std::move(copy));
  return surface;
}

TexturePtr SpriteCache::Load(const std::string& path, int width, int height) {
  SurfacePtr surface = Rasterise(path, width, height);
  if (!surface) return nullptr;
  TexturePtr texture(SDL_CreateTextureFromSurface(_renderer, surface.get()));
  if (!texture) {
    Failed(path);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  return texture;
}

// Reads SDL's last error, so call it before another SDL call can replace the message.
void SpriteCache::Failed(const std::string& path) {
  Log::Error("Sprite not loaded: " + path + " (" + SDL_GetError() + ")");
  _failed.insert(path);
}

// One opaque pixel is enough, since a single colour looks the same stretched to any size.
TexturePtr SpriteCache::Solid(unsigned char r, unsigned char g, unsigned char b) const {
  SurfacePtr pixel(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(pixel.get(), nullptr, SDL_MapRGBA(pixel->format, r, g, b, 255));
  TexturePtr texture(SDL_CreateTextureFromSurface(_renderer, pixel.get()));
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  return texture;
}

}  // namespace engine
