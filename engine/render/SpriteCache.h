#pragma once
// Pictures by content path as textures of one SDL renderer, one texture for each size a picture is
// drawn at: SVG is rasterised at that size (or its last raster stretched, when that was made at
// a size within a tenth of it), other formats are scaled to it. A file that cannot be
// loaded is logged once and drawn as a magenta placeholder from then on.

#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "engine/render/FrameCache.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/Sprite.h"
#include "engine/render/SurfacePictures.h"

namespace engine {

class SpriteCache {
 public:
  SpriteCache(SDL_Renderer* renderer, std::filesystem::path contentDir);

  // The texture to stretch over `width` x `height` canvas pixels: plain white for an empty sprite
  // (the colour alone shows), the placeholder for a file that cannot be loaded.
  SDL_Texture* Get(const Sprite& sprite, int width, int height);
  // The picture's pixels at that size, for drawing it straight into a surface; null for an empty
  // sprite or a file that cannot be loaded (Get draws those).
  const PicturePixels* GetPixels(const Sprite& sprite, int width, int height);
  void EndFrame() {
    _textures.EndFrame();
    _pixels.EndFrame();
    _rasters.EndFrame();
  }

 private:
  SurfacePtr Rasterise(const std::string& path, int width, int height);
  TexturePtr Load(const std::string& path, int width, int height);
  void Failed(const std::string& path);
  TexturePtr Solid(unsigned char r, unsigned char g, unsigned char b) const;

  SDL_Renderer* _renderer;
  std::filesystem::path _contentDir;
  FrameCache<std::tuple<std::string, int, int>, TexturePtr> _textures;
  FrameCache<std::tuple<std::string, int, int>, std::unique_ptr<PicturePixels>> _pixels;
  FrameCache<std::string, SurfacePtr> _rasters;  // each SVG as last rasterised, for sizes close to it
  std::set<std::string> _failed;
  TexturePtr _white;
  TexturePtr _placeholder;
};

}  // namespace engine
