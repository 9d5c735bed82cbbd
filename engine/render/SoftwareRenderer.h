#pragma once
// Draws into a surface at canvas resolution, without any display: headless runs, tests and
// screenshots. The surface follows the canvas size of the list drawn. It keeps its pixels between
// frames, so a frame redraws only where it differs from the one before.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/Damage.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlHandles.h"

namespace engine {

class Painter;

class SoftwareRenderer : public Renderer {
 public:
  explicit SoftwareRenderer(RenderAssets assets);
  ~SoftwareRenderer() override;

  void Render(const DrawList& list) override;
  bool Screenshot(const std::filesystem::path& file) override;

  int Width() const;
  int Height() const;
  // A pixel of the last frame (opaque); black outside the canvas.
  Color PixelAt(int x, int y) const;
  // The boxes the last Render drew; none when that frame's commands were the previous frame's.
  const std::vector<PixelBox>& Redrawn() const { return _redrawn; }

 private:
  void Resize(int width, int height);

  RenderAssets _assets;
  // Torn down bottom-up: the painter's textures, their renderer, then its surface.
  SurfacePtr _surface;
  RendererPtr _renderer;
  std::unique_ptr<Painter> _painter;
  std::vector<PixelBox> _redrawn;
};

}  // namespace engine
