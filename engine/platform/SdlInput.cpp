/*
 * Drains SDL's queue and turns each event into an InputEvent or nothing. TranslateSdlEvent picks
 * by event type and hands mouse, finger and window events to a helper each. No state is kept
 * between events, so pairing presses with releases is left to the caller.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

namespace engine {
namespace {

std::optional<InputEvent> FromMouseButton(const SDL_MouseButtonEvent& button) {
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return std::nullopt;
  const Vec2 point{static_cast<float>(button.x), static_cast<float>(button.y)};
  if (button.type == SDL_MOUSEBUTTONDOWN) return PointerPressed{kMousePointer, point};
  // Anything but a press counts as a release here, which holds because the caller passes just the
  // two button types.
  return PointerReleased{kMousePointer, point};
}

std::optional<InputEvent> FromFinger(const SDL_TouchFingerEvent& finger, Vec2 canvasSize) {
  if (finger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;  // the mouse already counted
  // On an 800 by 600 canvas a finger at (0.5, 0.25) lands on (400, 150).
  const Vec2 point{finger.x * canvasSize.x, finger.y * canvasSize.y};
  if (finger.type == SDL_FINGERDOWN) return PointerPressed{finger.fingerId, point};
  return PointerReleased{finger.fingerId, point};
}

std::optional<InputEvent> FromWindow(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: return FocusChanged{true};
    case SDL_WINDOWEVENT_FOCUS_LOST: return FocusChanged{false};
    case SDL_WINDOWEVENT_MINIMIZED: return PauseChanged{true};
    case SDL_WINDOWEVENT_RESTORED: return PauseChanged{false};  // also after a maximise: callers keep the state
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, Vec2 canvasSize) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return FromMouseButton(event.button);
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: return FromFinger(event.tfinger, canvasSize);
    case SDL_WINDOWEVENT: return FromWindow(event.window);
    case SDL_APP_WILLENTERBACKGROUND: return PauseChanged{true};
    case SDL_APP_DIDENTERFOREGROUND: return PauseChanged{false};
    case SDL_KEYDOWN:
      // Tested before the repeat check, so holding Escape asks to quit again with each repeat.
      if (event.key.keysym.sym == SDLK_ESCAPE) return QuitRequested{};
      if (event.key.repeat != 0) return std::nullopt;
      return KeyPressed{SDL_GetKeyName(event.key.keysym.sym)};
    case SDL_QUIT:
    case SDL_APP_TERMINATING: return QuitRequested{};
    default: return std::nullopt;
  }
}

std::vector<InputEvent> PollSdlEvents(Vec2 canvasSize) {
  std::vector<InputEvent> events;
  SDL_Event event;
  // Untranslated events leave the queue too; the others keep SDL's order, so a press stays ahead
  // of its release.
  while (SDL_PollEvent(&event)) {
    if (auto translated = TranslateSdlEvent(event, canvasSize)) events.push_back(*translated);
  }
  return events;
}

}  // namespace engine
