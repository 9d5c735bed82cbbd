/*
 * Opens a window, paints draw lists into it and presents them. Open acquires the video subsystem,
 * window and renderer in that order and undoes what it has done if a step fails; the destructor
 * releases them in reverse. Render keeps a copy of each list, which tells it when the canvas size
 * changes and gives Screenshot something to redraw.
 */
#include "engine/render/WindowRenderer.h"

#include <SDL.h>

#include <cmath>
#include <string_view>
#include <utility>

#include "engine/log/Log.h"
#include "engine/render/Painter.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {
namespace {

// SDL falls back to its offscreen driver when no display answers. Such a window shows nothing, so
// it counts as none unless that driver was asked for by name (as tests do through SDL_VIDEODRIVER).
bool FellBackToNoDisplay() {
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current ? current : "";
  const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // The hint may hold a list, so the driver is searched for within it: "x11,offscreen" counts as
  // asking for "offscreen", an unset hint does not.
  return (driver == "offscreen" || driver == "dummy") &&
         (!requested || std::string_view(requested).find(driver) == std::string_view::npos);
}

RendererPtr CreateRenderer(SDL_Window* window) {
  RendererPtr renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window, -1, 0));  // whatever works, software included
  return renderer;
}

}  // namespace

std::unique_ptr<WindowRenderer> WindowRenderer::Open(RenderAssets assets, const std::string& title, int width,
                                                     int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Window not opened: ") + SDL_GetError());
    return nullptr;
  }
  // The driver is known only once the video subsystem has started, so this check follows the
  // initialisation and has to undo it.
  if (FellBackToNoDisplay()) {
    Log::Error("Window not opened: no display");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  WindowPtr window(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  RendererPtr renderer = window ? CreateRenderer(window.get()) : nullptr;
  if (!renderer) {
    Log::Error(std::string("Window not opened: ") + SDL_GetError());
    // The window has to go before the video subsystem it belongs to; the error is logged first,
    // while it is still the last one.
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<WindowRenderer>(new WindowRenderer(std::move(assets), std::move(window), std::move(renderer)));
}

// The painter is built from the members, not the parameters, which have been moved from by then;
// this relies on _assets and _renderer being declared before _painter.
WindowRenderer::WindowRenderer(RenderAssets assets, WindowPtr window, RendererPtr renderer)
    : _assets(std::move(assets)),
      _window(std::move(window)),
      _renderer(std::move(renderer)),
      _painter(std::make_unique<Painter>(_renderer.get(), _assets)) {
  _last.canvasWidth = 0;  // the first frame sets the logical size
}

// Members would otherwise be destroyed after this body, and so after the video subsystem had quit.
// The painter goes first because it was given the renderer.
WindowRenderer::~WindowRenderer() {
  _painter.reset();
  _renderer.reset();
  _window.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowRenderer::Render(const DrawList& list) {
  if (list.canvasWidth != _last.canvasWidth || list.canvasHeight != _last.canvasHeight) {
    SDL_RenderSetLogicalSize(_renderer.get(), static_cast<int>(std::lround(list.canvasWidth)),
                             static_cast<int>(std::lround(list.canvasHeight)));
  }
  _painter->Paint(list);
  SDL_RenderPresent(_renderer.get());
  // Kept after presenting, so the comparison above sees the previous frame's canvas size.
  _last = list;
}

bool WindowRenderer::Screenshot(const std::filesystem::path& file) {
  // The software renderer is kept, so later screenshots reuse it.
  if (!_screenshots) _screenshots = std::make_unique<SoftwareRenderer>(_assets);
  _screenshots->Render(_last);
  return _screenshots->Screenshot(file);
}

// The mapping uses the logical size set by Render, so it gives canvas coordinates only after a
// first frame.
Vec2 WindowRenderer::WindowToCanvas(int x, int y) const {
  Vec2 canvas;
  SDL_RenderWindowToLogical(_renderer.get(), x, y, &canvas.x, &canvas.y);
  return canvas;
}

std::uint32_t WindowRenderer::WindowId() const { return SDL_GetWindowID(_window.get()); }

std::string WindowRenderer::DriverName() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(_renderer.get(), &info) == 0 && info.name ? info.name : "";
}

}  // namespace engine
