// The game in a window on SDL's offscreen video driver, driven by events pushed into SDL's queue
// as the operating system would send them.
#include "game/app/WindowMode.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/core/CoreMessages.h"
#include "game/core/StartupMessages.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserStorageLoader.h"
#include "tests/engine/data/TempDir.h"

namespace {

class WindowModeTest : public ::testing::Test {
 protected:
  // The sound card stays out of tests: the mixer plays on SDL's silent dummy driver.
  WindowModeTest() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  ~WindowModeTest() override {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  }

  static void Push(SDL_Event event) { SDL_PushEvent(&event); }
  static void PushFinger(Uint32 type, float x, float y) {
    SDL_Event event{};
    event.tfinger.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 1;
    event.tfinger.x = x;
    event.tfinger.y = y;
    Push(event);
  }
  static void PushWindow(SDL_WindowEventID what) {
    SDL_Event event{};
    event.window.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(what);
    Push(event);
  }

  engine::TempDir data;
  GameOptions options{.contentDir = HEARTLINE_CONTENT_DIR, .dataDir = data.Path()};
};

TEST_F(WindowModeTest, RunsTheGameUntilTheWindowCloses) {
  Game game(WindowMode::WithDevices(options));
  std::unique_ptr<WindowMode> window = WindowMode::Open(game);
  ASSERT_NE(window, nullptr);
  game.Start();
  // The first frame draws the canvas, which from then on is where the window's pointers land.
  ASSERT_TRUE(window->RunFrame());
  ASSERT_TRUE(window->RunFrame());
  EXPECT_EQ(game.Loop().FrameCount(), 2u);
  EXPECT_GT(game.Loop().Time(), 0);

  std::vector<std::string> heard;
  engine::DisposableBag bag;
  auto& probe = game.Canvas().AddChild<engine::Button>("probe");
  probe.Place({.5f, .5f}, {0, 0}, {200, 200});
  bag += probe.onClick.Add([&] { heard.push_back("click"); });
  bag += game.Bus().Subscribe<ApplicationFocusMessage>(
      [&](const ApplicationFocusMessage& m) { heard.push_back(m.focus ? "focus" : "unfocus"); });
  bag += game.Bus().Subscribe<ApplicationPauseMessage>(
      [&](const ApplicationPauseMessage& m) { heard.push_back(m.pause ? "pause" : "resume"); });
  bag += game.Bus().Subscribe<ApplicationQuitMessage>([&](const ApplicationQuitMessage&) { heard.push_back("quit"); });
  bag += game.Bus().Subscribe<KeyPressedMessage>([&](const KeyPressedMessage& m) { heard.push_back("key " + m.key); });

  // A tap in the middle of the window, where the probe sits on the canvas.
  PushFinger(SDL_FINGERDOWN, 0.5f, 0.5f);
  PushFinger(SDL_FINGERUP, 0.5f, 0.5f);
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  PushWindow(SDL_WINDOWEVENT_RESTORED);  // as after un-maximising: no second resume
  SDL_Event key{};
  key.key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F12;
  Push(key);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);

  EXPECT_EQ(window->Run(), 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"click", "unfocus", "focus", "pause", "resume", "key F12", "quit"}));
}

// The quit's wait for the save runs real frames: the game's time moves no faster than the wall's.
TEST_F(WindowModeTest, QuittingWaitsForTheSaveInRealTime) {
  using Clock = std::chrono::steady_clock;
  Game game(WindowMode::WithDevices(options));
  std::unique_ptr<WindowMode> window = WindowMode::Open(game);
  ASSERT_NE(window, nullptr);
  bool loaded = false;
  const engine::Subscription watch =
      game.Bus().Subscribe<ServerDataLoadedRequest>([&](const ServerDataLoadedRequest&) { loaded = true; });
  game.Start();
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
  Clock::time_point lastFrame;
  while (!loaded && Clock::now() < limit) {
    lastFrame = Clock::now();
    ASSERT_TRUE(window->RunFrame());
  }
  ASSERT_TRUE(loaded);
  IntStorage<std::string>(game.Bus(), "quit").Set("a", 1);  // its upload is under way as the player quits
  const double quitAt = game.Loop().Time();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);

  EXPECT_EQ(window->Run(), 0);
  const double real = std::chrono::duration<double>(Clock::now() - lastFrame).count();
  EXPECT_FALSE(game.Get<UserStorageLoader>().HasUnsavedChanges());
  EXPECT_LE(game.Loop().Time() - quitAt, real + engine::kTimeTolerance);
}

TEST_F(WindowModeTest, WithoutAUsableDriverThereIsNoWindow) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-driver");
  Game game(options);
  const engine::LogCapture capture;
  EXPECT_EQ(WindowMode::Open(game), nullptr);
  EXPECT_TRUE(capture.Contains("Error: Window not opened: "));
}

// An environment variable set, or unset, for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (_old) {
      ::setenv(_name, _old->c_str(), 1);
    } else {
      ::unsetenv(_name);
    }
  }

 private:
  const char* _name;
  std::optional<std::string> _old;
};

// With no display to reach, SDL would fall back to its offscreen driver: a window nobody sees.
TEST_F(WindowModeTest, WithoutADisplayThereIsNoWindow) {
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  const engine::TempDir noSockets;
  const ScopedEnv driver("SDL_VIDEODRIVER", nullptr), x11("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr),
      runtime("XDG_RUNTIME_DIR", noSockets.Path().c_str());
  Game game(options);
  const engine::LogCapture capture;
  EXPECT_EQ(WindowMode::Open(game), nullptr);
  EXPECT_TRUE(capture.Contains("Error: Window not opened: "));
}

}  // namespace
