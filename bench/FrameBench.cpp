// The frame at the game's heaviest moments, on the manual clock at canvas size, one thread: "Update"
// is the frame loop's update with the canvas's draw list built as a frame builds it; "Frame" adds the
// software renderer drawing that list at 1080 x 1920. Each moment is kept going for the whole run;
// getting there is not measured.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "bench/ShippedTexts.h"
#include "bench/support/PlayedGame.h"
#include "engine/bus/Bus.h"
#include "engine/platform/BrowserOpener.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/core/ServerAddress.h"
#include "game/dialogue/DialogueContentView.h"
#include "game/dialogue/DialogueScreen.h"
#include "game/screens/AudioDataProvider.h"
#include "game/screens/ScreenMessages.h"
#include "game/screens/SettingsScreen.h"
#include "game/startup/ProcessState.h"
#include "game/wheel/WheelManager.h"

namespace {

enum class Moment { Hub, WheelSpin, DialogueTyping, GalleryScrolled, Settings };

const char* Name(Moment moment) {
  switch (moment) {
    case Moment::Hub:
      return "Hub";
    case Moment::WheelSpin:
      return "WheelSpin";
    case Moment::DialogueTyping:
      return "DialogueTyping";
    case Moment::GalleryScrolled:
      return "GalleryScrolled";
    case Moment::Settings:
      return "Settings";
  }
  return "";
}

// One game at a time runs in a process: the benchmarks of one moment share it, the next moment's
// first benchmark replaces it.
std::unique_ptr<PlayedGame> played;
std::optional<Moment> playedMoment;

void EndPlayedGame() {
  played.reset();
  playedMoment.reset();
}

void GoTo(PlayedGame& game, Moment moment) {
  switch (moment) {
    case Moment::Hub:
      break;
    case Moment::WheelSpin:
      game.TapWhenShown("Main/rouletteButton");
      break;
    case Moment::DialogueTyping:
      // The first gift opens her first dialogue node.
      game.TapWhenShown("Main/upgradeButton");
      game.TapWhenShown("Upgrades//Upgrades.Mila.Tulips_Buy_Button");
      game.WaitShown("Dialogue//girlAnswerView/text");
      break;
    case Moment::GalleryScrolled:
      game.TapWhenShown("Main/galleryButton");
      game.WaitShown("Gallery//Mila_gallery_content_0");
      game.Advance(1);
      break;
    case Moment::Settings:
      game.TapWhenShown("Main/settingsButton");
      game.WaitShown("Settings//musicButton");
      game.Advance(2);  // the opening has played out: from here nothing moves
      break;
  }
}

PlayedGame& PlayedAt(Moment moment) {
  if (playedMoment != moment) {
    EndPlayedGame();
    played = std::make_unique<PlayedGame>();
    GoTo(*played, moment);
    playedMoment = moment;
  }
  return *played;
}

engine::SoftwareRenderer& Renderer() {
  static engine::SoftwareRenderer renderer(engine::RenderAssets{HEARTLINE_CONTENT_DIR});
  return renderer;
}

// Keeps the dialogue's line typing: once typed out, the node plays out and the screen is shown anew
// (off the clock) and brought to the start of the typing.
class TypingLoop {
 public:
  explicit TypingLoop(PlayedGame& game) : _game(game), _line(&Line()) { RestartWhenTyped(); }

  void RestartWhenTyped(benchmark::State* state = nullptr) {
    if (Typing()) return;
    if (state) state->PauseTiming();
    // The answers fly in after the line; a node played out is shown again from its start.
    _game.Advance(3 * DialogueContentView::AnswerFlightDuration + Game::FrameStep);
    engine::Bus& bus = _game.game().Bus();
    bus.Publish(ChangeScreenMessage{ScreenId::Dialogue, false});
    bus.Publish(ChangeScreenMessage{ScreenId::Dialogue, true});
    _game.Advance(DialogueScreen::FirstMoveDuration + DialogueScreen::SecondMoveDuration +
                  DialogueContentView::LineFadeDuration + Game::FrameStep);
    _line = &Line();
    _typedOut = _line->CharacterCount();
    if (!Typing()) throw std::runtime_error("the dialogue's line does not type");
    if (state) state->ResumeTiming();
  }

 private:
  engine::Text& Line() { return _game.Find<engine::Text>("Dialogue//girlAnswerView/text"); }
  bool Typing() const {
    return _line->visibleCharacters >= 0 && static_cast<std::size_t>(_line->visibleCharacters) < _typedOut;
  }

  PlayedGame& _game;
  engine::Text* _line;
  std::size_t _typedOut = 0;  // the line's length, read once a restart has set it
};

// Drags the gallery's list from end to end and back, a step a frame.
class ScrollLoop {
 public:
  explicit ScrollLoop(PlayedGame& game) : _list(game.Find<engine::ScrollView>("Gallery//galleryContentContainer")) {}

  void Step() {
    _position += _step;
    if (_position <= 0 || _position >= 1) _step = -_step;
    _list.SetVerticalNormalizedPosition(_position);
  }

 private:
  engine::ScrollView& _list;
  float _position = 1;
  float _step = -0.02f;
};

// Keeps the wheel turning: auto-spin runs turn, prize, turn, until a prize ends it (a jackpot, a
// milestone); a wheel at rest is held to auto-spin again, off the clock.
class AutoSpinLoop {
 public:
  explicit AutoSpinLoop(PlayedGame& game)
      : _game(game), _block(game.Find<engine::Node>("LuckyWheel//blockScreenImage")) {
    RestartAtRest();
  }

  void RestartAtRest(benchmark::State* state = nullptr) {
    if (_block.ActiveInHierarchy()) return;  // turning or presenting
    if (state) state->PauseTiming();
    // A press held past the hold time starts auto-spin.
    _game.HoldWhenShown("LuckyWheel//TurnButton", WheelManager::MaxHoldTime + Game::FrameStep);
    if (!_block.ActiveInHierarchy()) throw std::runtime_error("the wheel does not turn");
    if (state) state->ResumeTiming();
  }

 private:
  PlayedGame& _game;
  engine::Node& _block;  // takes the taps while a spin and its presentations run
};

// What keeps the moment going before each frame; nothing for the moments that go on by themselves.
// The finger's scroll is the frame's input, so it is measured; bringing a dialogue back is not.
std::function<void(benchmark::State&)> KeepGoing(Moment moment, PlayedGame& game) {
  switch (moment) {
    case Moment::WheelSpin:
      return [spin = std::make_shared<AutoSpinLoop>(game)](benchmark::State& state) { spin->RestartAtRest(&state); };
    case Moment::DialogueTyping:
      return [typing = std::make_shared<TypingLoop>(game)](benchmark::State& state) { typing->RestartWhenTyped(&state); };
    case Moment::GalleryScrolled:
      return [scroll = std::make_shared<ScrollLoop>(game)](benchmark::State&) { scroll->Step(); };
    default:
      return [](benchmark::State&) {};
  }
}

void RunMoment(benchmark::State& state, Moment moment, bool render) {
  try {
    PlayedGame& game = PlayedAt(moment);
    const auto keepGoing = KeepGoing(moment, game);
    engine::SoftwareRenderer& renderer = Renderer();
    if (render) renderer.Render(game.game().Canvas().Render());  // pictures and texts are made once
    for (auto _ : state) {
      keepGoing(state);
      const engine::DrawList list = game.Update();
      if (render) renderer.Render(list);
      benchmark::DoNotOptimize(list);
    }
    state.counters["commands"] = static_cast<double>(game.game().Canvas().Render().commands.size());
    // HEARTLINE_BENCH_SHOTS names a folder for each benchmark's last frame: what was measured.
    if (const char* shots = std::getenv("HEARTLINE_BENCH_SHOTS"); shots && *shots) {
      renderer.Render(game.game().Canvas().Render());
      renderer.Screenshot(std::filesystem::path(shots) / (std::string(Name(moment)) + (render ? "Frame" : "Update") + ".png"));
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
}

void BM_HubUpdate(benchmark::State& state) { RunMoment(state, Moment::Hub, false); }
void BM_HubFrame(benchmark::State& state) { RunMoment(state, Moment::Hub, true); }
void BM_WheelSpinUpdate(benchmark::State& state) { RunMoment(state, Moment::WheelSpin, false); }
void BM_WheelSpinFrame(benchmark::State& state) { RunMoment(state, Moment::WheelSpin, true); }
void BM_DialogueTypingUpdate(benchmark::State& state) { RunMoment(state, Moment::DialogueTyping, false); }
void BM_DialogueTypingFrame(benchmark::State& state) { RunMoment(state, Moment::DialogueTyping, true); }
void BM_GalleryScrolledUpdate(benchmark::State& state) { RunMoment(state, Moment::GalleryScrolled, false); }
void BM_GalleryScrolledFrame(benchmark::State& state) { RunMoment(state, Moment::GalleryScrolled, true); }
void BM_SettingsUpdate(benchmark::State& state) { RunMoment(state, Moment::Settings, false); }
void BM_SettingsFrame(benchmark::State& state) { RunMoment(state, Moment::Settings, true); }

// Timed by the game thread's CPU time: on the manual clock a frame waits for the in-process
// server's answers, which in the window arrive while frames go on.
BENCHMARK(BM_HubUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HubFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelSpinUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WheelSpinFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogueTypingUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DialogueTypingFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GalleryScrolledUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GalleryScrolledFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingsFrame)->Unit(benchmark::kMillisecond);

// A process as a new one starts it, for what runs outside a game: no game runs beside it.
struct FreshProcess {
  FreshProcess() {
    EndPlayedGame();
    ProcessState::Reset();
  }
  ~FreshProcess() { ProcessState::Reset(); }
};

// The settings screen alone, made by hand outside a game: its frame with nothing else running.
struct LoneSettingsScreen : FreshProcess {
  LoneSettingsScreen() {
    UseShippedTexts(bus);
    screen.emplace(canvas, bus, loop);
    screen->Construct(audioData, settings, browser, address);
    screen->Awake();
    screen->Hide();
    screen->Start();
    bus.Publish(ChangeScreenMessage{ScreenId::Settings, true});
  }

  engine::Bus bus;
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  AudioDataProvider audioData{bus};
  GameSettings settings;
  engine::RecordingBrowserOpener browser;
  const ServerAddress address{"http://127.0.0.1:8080"};
  std::optional<SettingsScreen> screen;
};

void BM_SettingsScreenUpdate(benchmark::State& state) {
  LoneSettingsScreen lone;
  for (auto _ : state) {
    lone.loop.Advance(engine::kDefaultFrameStep);
    benchmark::DoNotOptimize(lone.canvas.Render());
  }
}
BENCHMARK(BM_SettingsScreenUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SettingsScreenFrame(benchmark::State& state) {
  LoneSettingsScreen lone;
  engine::SoftwareRenderer renderer(engine::RenderAssets{HEARTLINE_CONTENT_DIR});
  renderer.Render(lone.canvas.Render());  // pictures and texts are made once, then reused every frame
  for (auto _ : state) {
    lone.loop.Advance(engine::kDefaultFrameStep);
    renderer.Render(lone.canvas.Render());
    benchmark::DoNotOptimize(renderer.PixelAt(540, 960));
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SettingsScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
