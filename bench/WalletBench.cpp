// One counted wallet write with its three messages (earned or wasted, ResourceChanged,
// StorageRequest), each heard by one subscriber: the cost of every purchase and prize.
#include <benchmark/benchmark.h>

#include "engine/bus/Bus.h"
#include "game/core/CoreMessages.h"
#include "game/core/Resources.h"
#include "game/core/UserStorage.h"
#include "game/startup/ProcessState.h"

namespace {

void BM_WalletWrite(benchmark::State& state) {
  ProcessState::Reset();
  engine::Bus bus;
  long heard = 0;
  engine::DisposableBag bag;
  bag += bus.Subscribe<ResourceEarnedMessage>([&](const ResourceEarnedMessage& m) { heard += m.count; });
  bag += bus.Subscribe<ResourceWastedMessage>([&](const ResourceWastedMessage& m) { heard -= m.count; });
  bag += bus.Subscribe<ResourceChanged>([&](const ResourceChanged& m) { heard += m.NewValue; });
  bag += bus.Subscribe<StorageRequest>([&](const StorageRequest&) { ++heard; });
  Resources resources{bus};
  bool raise = true;
  for (auto _ : state) {
    // Alternating raise and lower, so both the earned and the wasted path run.
    resources.Set(ResourceType::Money, true, raise ? 250 : 100);
    raise = !raise;
  }
  benchmark::DoNotOptimize(heard);
  ProcessState::Reset();
}
BENCHMARK(BM_WalletWrite);

}  // namespace
