// SDL's events in the game's terms, and pointer positions through a real letterboxed window.
#include "engine/platform/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/WindowRenderer.h"
#include "tests/engine/data/TempDir.h"

namespace engine {
namespace {

// Portrait, with unequal sides, so that swapped axes would show in the results.
constexpr Vec2 kCanvas{1080, 1920};

// "press -1 540,960", "focus true", "none": an event as the tables spell it.
std::string Describe(const std::optional<InputEvent>& event) {
  // Turns an event into text so that the tables can state it in one string and a failed comparison
  // reads plainly.
  if (!event) return "none";
  std::ostringstream text;
  std::visit(
      [&](const auto& e) {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, PointerPressed> || std::is_same_v<E, PointerReleased>) {
          text << (std::is_same_v<E, PointerPressed> ? "press " : "release ") << e.pointer << ' ' << e.point.x << ','
               << e.point.y;
        } else if constexpr (std::is_same_v<E, FocusChanged>) {
          text << "focus " << std::boolalpha << e.focused;
        } else if constexpr (std::is_same_v<E, PauseChanged>) {
          text << "pause " << std::boolalpha << e.paused;
        } else if constexpr (std::is_same_v<E, KeyPressed>) {
          text << "key " << e.key;
        } else {
          // Takes every type not named above, so a new kind of input event would read as "quit"
          // until it gets its own branch.
          text << "quit";
        }
      },
      *event);
  return text.str();
}

// The type sits at the same place in each of SDL's event structs, so setting it here also sets
// event.type. The which value tells a real mouse from one that SDL makes up from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.button = SDL_MouseButtonEvent{};
  event.button.type = type;
  event.button.which = which;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// Here x and y are fractions of the window from 0 to 1, not pixels. The default touch id only has
// to differ from SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event event{};
  event.tfinger.type = type;
  event.tfinger.touchId = touch;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event Window(SDL_WindowEventID what) {
  SDL_Event event{};
  event.window.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(what);
  return event;
}

// A repeat other than 0 marks a key being held down, not a new press.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event event{};
  event.key.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.repeat = repeat;
  return event;
}

// For events whose type alone decides the outcome.
SDL_Event Plain(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

struct TranslateCase {
  const char* name;
  SDL_Event event;
  const char* expected;
};

class TranslateTest : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(TranslateTest, OnAPortraitCanvas) {
  EXPECT_EQ(Describe(TranslateSdlEvent(GetParam().event, kCanvas)), GetParam().expected);
}

// Mouse points pass through unchanged, while finger fractions are multiplied by the canvas: 0.5 x
// 1080 = 540 and 0.25 x 1920 = 480. SDL can report one touch as a mouse click too, and the
// reverse, so the made-up twin must give "none" or a single tap would count twice.
INSTANTIATE_TEST_SUITE_P(
    Events, TranslateTest,
    ::testing::Values(
        TranslateCase{"LeftButtonDown", MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960), "press -1 540,960"},
        TranslateCase{"LeftButtonUp", MouseButton(SDL_MOUSEBUTTONUP, 10, 1900), "release -1 10,1900"},
        TranslateCase{"RightButton", MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960, SDL_BUTTON_RIGHT), "none"},
        TranslateCase{"MouseMadeByATouch", MouseButton(SDL_MOUSEBUTTONDOWN, 540, 960, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                      "none"},
        TranslateCase{"MouseMotion", Plain(SDL_MOUSEMOTION), "none"},
        TranslateCase{"FingerDown", Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), "press 7 540,480"},
        TranslateCase{"FingerUp", Finger(SDL_FINGERUP, 7, 1, 1), "release 7 1080,1920"},
        TranslateCase{"FingerMadeByTheMouse", Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), "none"},
        TranslateCase{"FingerMotion", Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), "none"},
        TranslateCase{"FocusGained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), "focus true"},
        TranslateCase{"FocusLost", Window(SDL_WINDOWEVENT_FOCUS_LOST), "focus false"},
        TranslateCase{"Minimised", Window(SDL_WINDOWEVENT_MINIMIZED), "pause true"},
        TranslateCase{"Restored", Window(SDL_WINDOWEVENT_RESTORED), "pause false"},
        TranslateCase{"Resized", Window(SDL_WINDOWEVENT_SIZE_CHANGED), "none"},
        TranslateCase{"SentToTheBackground", Plain(SDL_APP_WILLENTERBACKGROUND), "pause true"},
        TranslateCase{"BackInTheForeground", Plain(SDL_APP_DIDENTERFOREGROUND), "pause false"},
        TranslateCase{"WindowClosed", Plain(SDL_QUIT), "quit"},
        TranslateCase{"SystemEndsTheApp", Plain(SDL_APP_TERMINATING), "quit"},
        TranslateCase{"Escape", Key(SDLK_ESCAPE), "quit"},
        TranslateCase{"AnotherKey", Key(SDLK_SPACE), "key Space"},
        TranslateCase{"FunctionKey", Key(SDLK_F12), "key F12"},
        TranslateCase{"HeldKeyRepeating", Key(SDLK_F12, 1), "none"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SdlInputTest, FingersScaleToALandscapeCanvas) {
  // The same scaling with the sides exchanged: 0.25 x 1920 = 480 and 0.5 x 1080 = 540.
  EXPECT_EQ(Describe(TranslateSdlEvent(Finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f), {1920, 1080})), "press 3 480,540");
}

// The offscreen video driver gives a real window without a display: events pushed into SDL's
// queue pass through the renderer's mapping as the operating system's would.
class SdlWindowInputTest : public ::testing::Test {
 protected:
  // SDL reads the hint when its video starts, so it has to be set before the test body opens a
  // window. The destructor takes it back for the tests that follow.
  SdlWindowInputTest() { SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen"); }
  ~SdlWindowInputTest() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }

  // What the queue gives for `pushed`, pointer events only (the driver adds window events).
  std::vector<std::string> Through(std::vector<SDL_Event> pushed) {
    // Empties the queue, so that the second poll returns only what came after this point.
    PollSdlEvents(kCanvas);  // what the window's opening queued
    // SDL copies the event into its queue but asks for a non-const pointer, which is why the list
    // is taken by value.
    for (SDL_Event& event : pushed) SDL_PushEvent(&event);
    std::vector<std::string> seen;
    for (const InputEvent& event : PollSdlEvents(kCanvas)) {
      if (std::holds_alternative<PointerPressed>(event) || std::holds_alternative<PointerReleased>(event)) {
        seen.push_back(Describe(event));
      }
    }
    return seen;
  }

  // The asset folder for the window. Nothing is put into it, as the frame drawn has no content.
  TempDir content;
};

TEST_F(SdlWindowInputTest, PointersLandOnTheCanvasBetweenTheLetterboxBars) {
  std::unique_ptr<WindowRenderer> window = WindowRenderer::Open(RenderAssets{content.Path()}, "Heartline");
  ASSERT_NE(window, nullptr);
  SDL_Window* sdlWindow = SDL_GetWindowFromID(window->WindowId());
  // A window wider than the canvas's shape: 230 px bars left and right of a 540 x 960 canvas.
  SDL_SetWindowSize(sdlWindow, 1000, 960);
  SDL_PumpEvents();
  // The list holds nothing but the canvas size, which gives the renderer the shape to fit into the
  // window before any pointer is mapped.
  window->Render(DrawList{kCanvas.x, kCanvas.y, {}, {}});

  // At a height of 960 the canvas is shown at half size, 540 wide, leaving (1000 - 540) / 2 = 230
  // on each side. So x = 500 maps to (500 - 230) x 2 = 540 and y = 480 to 960.
  SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 230 + 270, 480);
  // The bottom right corner: (770 - 230) x 2 = 1080 and 960 x 2 = 1920.
  SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP, 230 + 540, 960);
  // Ties the events to this window, whose renderer does the mapping.
  down.button.windowID = up.button.windowID = window->WindowId();
  // Fingers come as fractions of the window: the canvas's left edge and its middle.
  SDL_Event touch = Finger(SDL_FINGERDOWN, 5, 0.23f, 0.5f);
  // The touch before it lies at 0.23 x 1000 = 230 pixels, where the left bar ends, so its x is 0.
  // This one is at 500 pixels, the middle, which gives 540, and a quarter down, which gives 480.
  SDL_Event lift = Finger(SDL_FINGERUP, 5, 0.5f, 0.25f);
  touch.tfinger.windowID = lift.tfinger.windowID = window->WindowId();

  EXPECT_EQ(Through({down, up, touch, lift}),
            (std::vector<std::string>{"press -1 540,960", "release -1 1080,1920", "press 5 0,960",
                                      "release 5 540,480"}));
}

}  // namespace
}  // namespace engine
