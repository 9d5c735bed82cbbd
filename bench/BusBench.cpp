// What the bus costs over calling the same handlers by hand.
#include "engine/bus/Bus.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace {

// Times one Tick delivered to ten handlers, once by a plain loop over std::function objects and
// once through engine::Bus. Both take their handlers from the same factory, so the handlers' own
// work is equal. Each benchmark's sink is captured by reference and must outlive them.
struct Tick {
  int value = 0;
};

constexpr int kHandlers = 10;

std::vector<std::function<void(const Tick&)>> MakeHandlers(long& sink) {
  std::vector<std::function<void(const Tick&)>> handlers;
  for (int i = 0; i < kHandlers; ++i) {
    handlers.emplace_back([&sink, i](const Tick& tick) { sink += tick.value + i; });
  }
  return handlers;
}

void BM_DirectCallsTo10Handlers(benchmark::State& state) {
  long sink = 0;
  const auto handlers = MakeHandlers(sink);
  Tick tick{1};
  for (auto _ : state) {
    // Makes the compiler treat the tick as possibly changed, so the sums can't be worked out ahead
    // of the loop.
    benchmark::DoNotOptimize(tick);
    for (const auto& handler : handlers) handler(tick);
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_DirectCallsTo10Handlers);

void BM_PublishTo10Subscribers(benchmark::State& state) {
  long sink = 0;
  engine::Bus bus;
  engine::DisposableBag bag;
  for (auto& handler : MakeHandlers(sink)) bag += bus.Subscribe<Tick>(std::move(handler));
  Tick tick{1};
  for (auto _ : state) {
    benchmark::DoNotOptimize(tick);
    bus.Publish(tick);
  }
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_PublishTo10Subscribers);

}  // namespace
