#pragma once
// The game in a desktop window. Each frame polls the window's events, advances the game by the
// real time the previous frame took and draws the canvas, letterboxed, into the window.
//
//   Game game(WindowMode::WithDevices(options));
//   std::unique_ptr<WindowMode> window = WindowMode::Open(game);   // nullptr: no display
//   game.Start();
//   return window->Run();
//
// The mouse and the fingers work the buttons as the automation's taps do and feed the swipe
// detector; focus and minimising reach the game as application focus and pause; closing the
// window (or Escape) quits the game, which first sends what the save still has to upload.

#include <chrono>
#include <memory>

#include "engine/platform/PointerRouter.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/WindowRenderer.h"
#include "game/app/Game.h"

// What `heartline` exits with when it cannot open a window, so scripts can tell it apart.
inline constexpr int NoWindowExitCode = 3;

class WindowMode {
 public:
  // A stalled frame (a dragged window, a breakpoint) advances the game by this much at most,
  // so timers do not jump.
  static constexpr double MaxFrameTime = 0.1;
  // Frames start at most this often, with or without vsync.
  static constexpr double MinFrameTime = 1.0 / 60;

  // `options` with the devices of a desktop: the sound card (the silent player, with a logged
  // warning, when there is none), the system browser and the network on real time.
  static GameOptions WithDevices(GameOptions options);

  // A window of half the canvas's size for this build's orientation; nullptr, with a logged
  // error, when no window can be opened (no display).
  static std::unique_ptr<WindowMode> Open(Game& game);

  // Runs frames until the player quits, then quits the game. Returns the exit code.
  int Run();
  // One frame; false, with no frame run, once the player has asked to quit.
  bool RunFrame();
  // How long the last frame took to advance the game, draw and present, without its wait for the
  // next frame's start.
  double LastFrameSeconds() const { return _lastFrameSeconds; }
  const engine::WindowRenderer& Renderer() const { return *_renderer; }

 private:
  using Clock = std::chrono::steady_clock;

  WindowMode(Game& game, std::unique_ptr<engine::WindowRenderer> renderer);
  void Handle(const engine::InputEvent& event);
  // Advances the game by the real time since the previous frame and draws it.
  void AdvanceFrame();

  Game& _game;
  std::unique_ptr<engine::WindowRenderer> _renderer;
  engine::PointerRouter _pointers{_game.Canvas(), _game.Swipes()};
  Clock::time_point _lastFrame = Clock::now();
  double _lastFrameSeconds = 0;
  bool _paused = false;
  bool _quitRequested = false;
};
