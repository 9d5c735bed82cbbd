// One frame of the settings screen as the game runs it headless: the frame loop's update, then the
// software renderer drawing the whole 1080 x 1920 canvas from the UI tree.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/ShippedTexts.h"
#include "engine/bus/Bus.h"
#include "engine/platform/BrowserOpener.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/core/UserStorage.h"
#include "game/screens/AudioDataProvider.h"
#include "game/screens/SettingsScreen.h"
#include "game/core/GameSettings.h"
#include "game/core/ServerAddress.h"
#include "game/startup/ProcessState.h"

namespace {

void BM_SettingsScreenFrame(benchmark::State& state) {
  ProcessState::Reset();
  engine::Bus bus;
  UseShippedTexts(bus);

  engine::ManualClock clock;
  engine::ManualFrameLoop loop(clock);
  engine::Canvas canvas;
  AudioDataProvider audioData(bus);
  GameSettings settings;
  engine::RecordingBrowserOpener browser;
  const ServerAddress address{"http://127.0.0.1:8080"};
  SettingsScreen screen(canvas, bus, loop);
  screen.Construct(audioData, settings, browser, address);
  screen.Awake();
  screen.Hide();
  screen.Start();
  bus.Publish(ChangeScreenMessage{ScreenId::Settings, true});

  engine::SoftwareRenderer renderer(engine::RenderAssets{HEARTLINE_CONTENT_DIR});
  renderer.Render(canvas.Render());  // pictures and texts are made once, then reused every frame
  for (auto _ : state) {
    loop.Advance(engine::kDefaultFrameStep);
    renderer.Render(canvas.Render());
    benchmark::DoNotOptimize(renderer.PixelAt(540, 960));
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  ProcessState::Reset();
}
BENCHMARK(BM_SettingsScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
