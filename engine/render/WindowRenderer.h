#pragma once
// A resizable desktop window with an accelerated SDL renderer; the canvas is scaled into it with
// letterboxing. Screenshots redraw the last frame headless, so they always have the canvas size.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/SdlHandles.h"
#include "engine/time/Vec2.h"

namespace engine {

class Painter;
class SoftwareRenderer;

class WindowRenderer : public Renderer {
 public:
  static constexpr int DefaultWidth = 540;
  static constexpr int DefaultHeight = 960;

  // Null, with a logged error, when there is no display to open a window on.
  static std::unique_ptr<WindowRenderer> Open(RenderAssets assets, const std::string& title,
                                              int width = DefaultWidth, int height = DefaultHeight);
  ~WindowRenderer() override;

  void Render(const DrawList& list) override;  // draws and presents
  bool Screenshot(const std::filesystem::path& file) override;

  // A point in window coordinates (as SDL_GetMouseState reports) on the canvas. Events need no
  // mapping: once the logical size is set, SDL gives mouse events in canvas pixels and finger
  // events as 0..1 of the canvas (letterbox bars excluded).
  Vec2 WindowToCanvas(int x, int y) const;
  std::uint32_t WindowId() const;
  // The SDL render driver drawing the window ("opengl", "software"...).
  std::string DriverName() const;

 private:
  WindowRenderer(RenderAssets assets, WindowPtr window, RendererPtr renderer);

  RenderAssets _assets;
  WindowPtr _window;
  RendererPtr _renderer;
  std::unique_ptr<Painter> _painter;
  DrawList _last;
  std::unique_ptr<SoftwareRenderer> _screenshots;  // made on the first screenshot
};

}  // namespace engine
