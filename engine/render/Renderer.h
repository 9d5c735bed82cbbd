#pragma once
// Turns a frame's DrawList into pixels. The window and headless renderers share the drawing code;
// both load pictures by path under the content folder and fonts from the font files given here.

#include <filesystem>

#include "engine/render/DrawList.h"

namespace engine {

struct RenderAssets {
  std::filesystem::path contentDir;
  std::filesystem::path regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::filesystem::path boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void Render(const DrawList& list) = 0;
  // The last frame as a PNG of the canvas size; false, with a logged error, when it cannot be written.
  virtual bool Screenshot(const std::filesystem::path& file) = 0;
};

}  // namespace engine
