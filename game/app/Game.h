#pragma once
// One run of the game: the clock and frame loop, the network, the device preferences, the
// publisher SDK, the composed services, the first scene's components and the scenes after it.
// With no server address it starts heartline-server in-process on a free loopback port, keeping
// its database in the data folder, and still talks to it over HTTP.
//
//   Game game({.contentDir = "content", .dataDir = dataDir});
//   game.Start();
//   game.AdvanceUntil([&] { return ready; }, 120.0);
//   game.Quit();
//
// The clock is manual: time moves only through Advance and AdvanceUntil, in frames of 1/60 s (the
// window advances it by the real time each frame took). By default the network is instant in game
// time. The save record, the server clock, the language and the named nodes are process-wide
// (ProcessState), so one Game runs at a time; each starts from a new process's state and leaves
// it so.
//
// What one boot makes (the platform SDK's session, the composed services, the scenes and the
// views on the canvas) is a session. RestartSessionRequest ends it once the record and the
// analytics events are on the server and boots a new one, on the same clock, server and canvas:
// after a restart, services and nodes got before it are gone.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioPlayer.h"
#include "engine/bus/Bus.h"
#include "engine/data/Preferences.h"
#include "engine/di/Registry.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BrowserOpener.h"
#include "engine/platform/SwipeDetector.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/core/ServerAddress.h"
#include "game/startup/ProcessState.h"

namespace server {
class Server;
}

struct GameOptions {
  std::filesystem::path contentDir{};  // the authored content
  std::filesystem::path dataDir{};     // the player's data folder; made when missing
  std::string serverUrl{};             // the game server; empty: run heartline-server in-process
  // What a window brings; left empty, the headless stand-ins: a silent player that records what
  // was played and a browser that records the pages it was asked to open.
  std::shared_ptr<engine::AudioPlayer> audio{};
  std::shared_ptr<engine::BrowserOpener> browser{};
  // Network answers arrive within the frame that awaits them (game time stands still for them);
  // off in the window, where they arrive when they arrive.
  bool instantNetwork = true;
  // A development run: the cheat menu, and the in-process server's developer endpoints.
  bool dev = false;
  // The scene shown once the boot has released the game: "Main" (the hub) or "Slots".
  std::string scene = "Main";
  // The slot machine's draws repeat from this seed (tours, bug reports); none: new ones each time.
  std::optional<std::uint32_t> slotsSeed{};
  // The lucky wheel's draws, likewise (simulated players); none: new ones each time.
  std::optional<std::uint32_t> wheelSeed{};
};

class Game {
 public:
  static constexpr double FrameStep = engine::kDefaultFrameStep;

  // Composes the run; nothing is started yet. Throws engine::DataError for broken authored
  // content and std::runtime_error when the in-process server cannot start.
  explicit Game(const GameOptions& options);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game();

  // Starts the first scene's components in their order; the loading routine last.
  void Start();

  // How long a quit waits for the save and the analytics events to reach the server, in seconds of
  // the loop's time and at most as long in real time.
  static constexpr double QuitWait = 10.0;

  void Advance(double seconds);
  // Runs frames until `done` holds (checked before the first frame and after each one) or
  // `maxSeconds` of game time have passed; answers whether `done` held. `runFrame` runs one
  // frame; left empty, one FrameStep of the manual clock.
  bool AdvanceUntil(const std::function<bool()>& done, double maxSeconds,
                    const std::function<void()>& runFrame = {});

  // Quits as the operating system would: the quit notification goes out (once per game), then
  // frames run until the newest record and every analytics event (the quit flushes them) are on
  // the server, for at most `maxSeconds` of game time and of real time (a hanging request holds
  // neither up). The frames are ordinary ones, so the uploads keep their spacing and every timer
  // its pace: on the manual clock FrameSteps, in the window `runFrame`, one real frame each. It
  // returns once the kept record is on disk too. False when changes or events were left unsent.
  bool Quit(double maxSeconds = QuitWait, const std::function<void()>& runFrame = {});

  // A key of the keyboard going down, named as the window names keys ("F12").
  void PressKey(const std::string& name);

  engine::Bus& Bus() { return Registry().Resolve<engine::Bus>(); }
  engine::Registry& Registry();
  engine::ManualFrameLoop& Loop() { return _loop; }
  // Any composed service or first-scene component.
  template <class T>
  T& Get() {
    return Registry().Resolve<T>();
  }
  // Sessions booted so far: 1 until the first restart.
  int SessionCount() const { return _sessionCount; }

  const std::string& ServerUrl() const { return _address.baseUrl; }
  const GameOptions& Options() const { return _options; }
  // The UI canvas the screens attach to, sized for the build's orientation.
  engine::Canvas& Canvas() { return *_canvas; }
  // Where the window's and the automation's drags become swipes; views take it by injection.
  engine::SwipeDetector& Swipes() { return _swipes; }

 private:
  struct Session;

  static std::unique_ptr<server::Server> StartServer(const GameOptions& options);
  void BootSession();
  void CreateFirstScene();
  void KeepBootLayersOnTop();
  void SeedWheel();
  void ShowStartScene();
  // Nothing of the session waits to reach the server: the newest record and every analytics event.
  bool EverythingSent();
  void OnRestartRequest();
  void RestartSession();

  ProcessState _process;  // made first, gone last: a run sees nothing of another and leaves nothing behind
  GameOptions _options;
  std::unique_ptr<server::Server> _server;  // stops last, after everything that talks to it
  ServerAddress _address;
  engine::ManualClock _clock;
  engine::ManualFrameLoop _loop{_clock};
  engine::HttpClient _http{_loop};
  engine::Preferences _preferences;
  std::shared_ptr<engine::AudioPlayer> _audio;
  std::shared_ptr<engine::BrowserOpener> _browser;
  std::unique_ptr<engine::Canvas> _canvas;  // outlives the views of every session on it
  engine::SwipeDetector _swipes;
  std::unique_ptr<Session> _session;
  int _sessionCount = 0;
  bool _quitting = false;
};
