#pragma once
// The window's events in the game's terms: presses and releases on the canvas, focus, pause,
// quit and keys. Once a renderer has a logical size, SDL itself reports pointer positions on it (the
// canvas, letterbox bars excluded): the mouse in canvas pixels, fingers as fractions of the
// canvas; what is left here is scaling fingers to pixels and dropping what the game does not hear.
//
//   for (const engine::InputEvent& event : engine::PollSdlEvents(canvas.sizeDelta)) {
//     std::visit(handler, event);
//   }
//
// Taps and swipes are decided by where a pointer goes down and comes up, so motion is not
// reported. SDL may synthesise mouse events from fingers and fingers from the mouse: those are
// dropped, so that each press counts once.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/PointerId.h"
#include "engine/time/Vec2.h"

union SDL_Event;

namespace engine {

struct PointerPressed {
  PointerId pointer;
  Vec2 point;  // on the canvas
};
struct PointerReleased {
  PointerId pointer;
  Vec2 point;
};
struct FocusChanged {
  bool focused;
};
// The window minimised or restored; on a phone, the app sent to the background or back.
struct PauseChanged {
  bool paused;
};
// The window closed, Escape pressed, or the system ending the app.
struct QuitRequested {};
// Any other key went down (held keys do not repeat it), named as SDL names keys: "F12", "A".
struct KeyPressed {
  std::string key;
};

using InputEvent = std::variant<PointerPressed, PointerReleased, FocusChanged, PauseChanged, QuitRequested, KeyPressed>;

// One SDL event, as it comes out of SDL's queue, on a canvas of `canvasSize`; nothing for events
// the game does not hear (motion, other buttons, key repeats, resizes).
std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, Vec2 canvasSize);

// Every event waiting in SDL's queue, translated. Needs SDL's video subsystem (an open window).
std::vector<InputEvent> PollSdlEvents(Vec2 canvasSize);

}  // namespace engine
