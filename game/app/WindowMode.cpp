/*
 * Drives the game from a desktop window: each frame first hands the waiting input events to the
 * game, then advances it by measured real time, draws the canvas and sleeps to hold the frame
 * rate. A quit event only sets a flag, which ends the loop in Run; the same frame code then keeps
 * running while the game's quit waits for its uploads.
 */
#include "game/app/WindowMode.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>
#include <variant>

#include "engine/audio/MixerAudioPlayer.h"
#include "engine/log/Log.h"
#include "engine/platform/BrowserOpener.h"
#include "game/startup/ScreensListener.h"

namespace {

// Joins several lambdas into one visitor, so std::visit picks the handler by event type and an
// event type without a handler fails to compile.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

}  // namespace

GameOptions WindowMode::WithDevices(GameOptions options) {
  options.audio = engine::OpenAudioPlayer(options.contentDir);
  options.browser = std::make_shared<engine::XdgBrowserOpener>();
  options.instantNetwork = false;
  return options;
}

std::unique_ptr<WindowMode> WindowMode::Open(Game& game) {
  const engine::Vec2 canvas = game.Canvas().sizeDelta;
  auto renderer = engine::WindowRenderer::Open(engine::RenderAssets{.contentDir = game.Options().contentDir},
                                               "Heartline", static_cast<int>(std::lround(canvas.x / 2)),
                                               static_cast<int>(std::lround(canvas.y / 2)));
  if (!renderer) return nullptr;
  // The constructor is private, which std::make_unique cannot reach.
  return std::unique_ptr<WindowMode>(new WindowMode(game, std::move(renderer)));
}

WindowMode::WindowMode(Game& game, std::unique_ptr<engine::WindowRenderer> renderer)
    : _game(game), _renderer(std::move(renderer)) {}

int WindowMode::Run() {
  while (RunFrame()) {
  }
  // The wait for the save runs real frames too: its uploads and timers keep their pace.
  const auto quitFrame = [this] {
    // The returned events are dropped on purpose, so a click or a second close has no effect
    // during the wait.
    engine::PollSdlEvents(_game.Canvas().sizeDelta);  // the window stays responsive; the input is over
    AdvanceFrame();
  };
  if (!_game.Quit(Game::QuitWait, quitFrame)) {
    engine::Log::Error("the save or the analytics events were left unsent when the game quit");
  }
  return 0;
}

bool WindowMode::RunFrame() {
  for (const engine::InputEvent& event : engine::PollSdlEvents(_game.Canvas().sizeDelta)) Handle(event);
  // Checked after the whole batch is handled, so events queued along with the quit still reach the
  // game.
  if (_quitRequested) return false;
  AdvanceFrame();
  return true;
}

void WindowMode::AdvanceFrame() {
  const Clock::time_point start = Clock::now();
  // Measured from start to start, so the previous frame's sleep counts as game time too. The first
  // frame counts from the window's creation.
  const double took = std::chrono::duration<double>(start - std::exchange(_lastFrame, start)).count();
  // A stall of 0.25 s advances the game by 0.1 s; the rest is dropped, not caught up later.
  const double step = std::clamp(took, 0.001, MaxFrameTime);  // the loop needs a positive step
  _game.Loop().Advance(step, step);
  _renderer->Render(_game.Canvas().Render());
  _lastFrameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  // A frame that took longer than 1/60 s is already past this moment and does not sleep.
  std::this_thread::sleep_until(start + std::chrono::duration<double>(MinFrameTime));
}

void WindowMode::Handle(const engine::InputEvent& event) {
  // Looked up for each event, since a session restart replaces the services and a kept reference
  // would dangle.
  auto& lifecycle = _game.Get<ScreensListener>();
  std::visit(Overloaded{
                 [&](const engine::PointerPressed& press) { _pointers.Press(press.pointer, press.point); },
                 [&](const engine::PointerReleased& release) { _pointers.Release(release.pointer, release.point); },
                 [&](const engine::FocusChanged& focus) {
                   // The release of a held press may never arrive once focus is lost, so presses
                   // are cancelled first.
                   if (!focus.focused) _pointers.Cancel();
                   lifecycle.OnApplicationFocus(focus.focused);
                 },
                 [&](const engine::PauseChanged& pause) {
                   // Only a change is passed on; a repeated pause or resume event is swallowed.
                   if (std::exchange(_paused, pause.paused) != pause.paused) lifecycle.OnApplicationPause(pause.paused);
                 },
                 [&](const engine::QuitRequested&) { _quitRequested = true; },
                 [&](const engine::KeyPressed& key) { _game.PressKey(key.key); },
             },
             event);
}
