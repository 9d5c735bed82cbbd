// Writing and reading the whole save record: every upload serialises it, every sign-in parses it.
// 500 keys spread as a long-played save holds them: mostly counters, some dates and names, the
// event points, a few characters' outfits and the wallet.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "game/core/UserStorage.h"
#include "game/core/UserStorageJson.h"

namespace {

UserStorage LongPlayedSave() {
  UserStorage storage;
  for (int i = 0; i < 400; ++i) {
    storage.intValues["available_content_npc" + std::to_string(i % 8) + "_item_" + std::to_string(i) + "_"] = i % 3;
  }
  for (int i = 0; i < 50; ++i) {
    storage.stringValues["_offer_" + std::to_string(i) + "_time_left_"] = "2024-05-0" + std::to_string(1 + i % 9) +
                                                                          " 12:34:56";
  }
  for (int i = 0; i < 42; ++i) storage.floatValues["_event_points_" + std::to_string(i) + "_"] = 0.1f * i + 0.05f;
  for (int i = 0; i < 3; ++i) {
    storage.npcParamsValues["npc_params_npc" + std::to_string(i) + "_"] = NPCParamsData{"cloth_" + std::to_string(i)};
  }
  storage.resourcesValues = {{ResourceType::Money, 12500},
                             {ResourceType::Energy, 37},
                             {ResourceType::Crystals, 420},
                             {ResourceType::Jackpot, 1},
                             {ResourceType::EventValue, 0}};
  return storage;
}

void BM_UserStorageToJson(benchmark::State& state) {
  const UserStorage storage = LongPlayedSave();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const std::string text = ToJsonText(storage);
    bytes += static_cast<std::int64_t>(text.size());
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_UserStorageToJson);

void BM_UserStorageFromJson(benchmark::State& state) {
  const std::string text = ToJsonText(LongPlayedSave());
  for (auto _ : state) {
    const UserStorage storage = UserStorageFromJsonText(text);
    benchmark::DoNotOptimize(storage.intValues.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_UserStorageFromJson);

}  // namespace
