#pragma once
// The slot machine's weighted combination table, as the game server sends it:
//   {"parameters": [{"combinations": ["Bucks", "Bucks", "Jackpot"], "spawnRate": 12}, ...]}
// Each entry is one draw of the three reels (reel 1 to reel 3) and its weight in percent; the
// weights add up to 100, so a draw of 0..99 always lands on an entry. The server checks its file
// with the same reader the game reads the answer with.

#include <array>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::array<std::string_view, 6> SlotSymbols = {"Bucks", "ManyBucks", "Jackpot",
                                                               "Robbery", "Disguise", "Energy"};
inline constexpr int SpawnRateTotal = 100;

struct CombinationsAndChance {
  std::array<std::string, 3> combinations;
  int spawnRate = 0;
  // The draws (of 0..99) that land here, both ends included; computed once read. An entry of weight
  // 0 has none: its maximum is one below its minimum.
  float minSpawnProb = 0;
  float maxSpawnProb = 0;
};

struct SaveData {
  std::vector<CombinationsAndChance> parameters;
};

// Throws engine::DataError "<source>: field 'parameters[3].combinations[1]': ..." for text that is
// not such a table: a wrong kind, an unknown symbol, a weight outside 0..100, weights that do not
// add up to 100.
SaveData ParseSlotTable(std::string_view text, std::string_view source = "slot table");
