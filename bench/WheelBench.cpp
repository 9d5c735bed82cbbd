// 10,000 spins of the lucky wheel resolved as the game resolves them, without their four-second
// turns and without the presentation: each spin pays its bet, draws its cell, grants the prize
// (with the event points and every milestone they reach) into the wallet and the save, and queues
// what follows; each presentation's end is then announced at once, which hands the wheel the
// next queued prize until none is left. The shipped tables, a fixed seed.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <random>
#include <string>

#include "bench/ShippedTexts.h"
#include "engine/bus/Bus.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameSettings.h"
#include "game/core/ResourceManager.h"
#include "game/core/UserData.h"
#include "game/startup/ProcessState.h"
#include "game/tutorial/TutorialProvider.h"
#include "game/wheel/RouletteDataProvider.h"
#include "game/wheel/RouletteRewardProvider.h"
#include "game/wheel/RouletteSettingsReader.h"
#include "game/wheel/WheelMessages.h"
#include "game/wheel/WheelScreen.h"

namespace {

constexpr int kSpins = 10'000;

// The developer log of every spin goes nowhere while the spins run: it would bury the report.
class SilentStderr {
 public:
  SilentStderr() : _saved(::dup(STDERR_FILENO)) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  ~SilentStderr() {
    ::dup2(_saved, STDERR_FILENO);
    ::close(_saved);
  }

 private:
  int _saved;
};

GameSettings WalletIcons() {
  GameSettings settings;
  settings.maxValueEnergy = 100;
  for (const ResourceType type : {ResourceType::Money, ResourceType::Crystals, ResourceType::Energy,
                                  ResourceType::Jackpot, ResourceType::EventValue}) {
    settings.resourcesRewardData.push_back({type, {"Art/Icons/" + std::string(ToString(type)) + ".svg"}});
  }
  return settings;
}

void BM_WheelSpins(benchmark::State& state) {
  ProcessState::Reset();
  engine::Bus bus;
  UseShippedTexts(bus);
  engine::ManualClock clock;
  engine::ManualFrameLoop loop(clock);
  engine::Canvas canvas;
  RouletteSettings settings =
      RouletteSettingsReader::Read(std::string(HEARTLINE_CONTENT_DIR) + "/Settings/RouletteSettings.json");
  GameSettings gameSettings = WalletIcons();
  UserData userData(bus, ResourcesSettings{});
  ResourceManager resources(userData, bus);
  RouletteDataProvider dataProvider(settings, resources, bus);
  RouletteRewardProvider rewardProvider;
  TutorialProvider tutorial(gameSettings, bus);
  tutorial.CompleteTutorial(TutorialType::RouletteSpinButton);
  WheelScreen screen(canvas, bus, loop);
  screen.Construct(tutorial, resources, gameSettings, dataProvider, rewardProvider, settings);
  screen.Awake();
  screen.Hide();
  screen.Start();
  bus.Publish(ChangeScreenMessage{ScreenId::LuckyWheel, true});
  WheelManager& wheel = screen.wheelManager;
  std::mt19937 engine(20'261'225);
  std::uniform_int_distribution<int> draw(0, 99);
  wheel.SetRandomSource([&] { return draw(engine); });

  long presented = 0;
  const engine::Subscription counting =
      bus.Subscribe<RouletteRewardMessage>([&](const RouletteRewardMessage&) { ++presented; });
  const SilentStderr silent;
  for (auto _ : state) {
    for (int spin = 0; spin < kSpins; ++spin) {
      resources.SetEnergy(100);  // never short of the bet
      wheel.TurnWheel();
      wheel.FinishTurn();
      while (wheel.IsPresenting()) bus.Publish(EndedRouletteAnimationRewardMessage{});
    }
  }
  benchmark::DoNotOptimize(presented);
  state.SetItemsProcessed(state.iterations() * kSpins);
  ProcessState::Reset();
}
BENCHMARK(BM_WheelSpins)->Unit(benchmark::kMillisecond);

}  // namespace
