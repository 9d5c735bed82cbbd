/*
 * Reads the slot machine's table of symbol combinations and their weights. Each entry is checked
 * and converted on its own, then the weights are summed, and only a table that adds up to the full
 * total gets its draw ranges computed. The ranges depend on the order of the entries.
 */
#include "protocol/SlotTable.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/data/Json.h"
#include "protocol/JsonMembers.h"

namespace {

using nlohmann::json;

CombinationsAndChance ReadEntry(const json& entry, const std::string& path, std::string_view source) {
  CombinationsAndChance read;
  const json& symbols = RequiredMember(entry, path, "combinations", source);
  // The size is checked first because the loop below writes into a fixed-size array by the same
  // index.
  if (!symbols.is_array() || symbols.size() != read.combinations.size()) {
    engine::ThrowFieldError(source, path + ".combinations", "expected 3 symbol names");
  }
  for (std::size_t reel = 0; reel < symbols.size(); ++reel) {
    // The kind is tested before the text is taken, since get<std::string> throws the JSON
    // library's own error on anything else.
    const bool known = symbols[reel].is_string() && std::ranges::find(SlotSymbols, symbols[reel].get<std::string>()) !=
                                                        SlotSymbols.end();
    if (!known) engine::ThrowFieldError(source, IndexedPath(path + ".combinations", reel), "no symbol " + symbols[reel].dump());
    read.combinations[reel] = symbols[reel].get<std::string>();
  }
  const json& rate = RequiredMember(entry, path, "spawnRate", source);
  // Compared as 64 bits, so a huge number is refused here and not cut down to a valid-looking int
  // below.
  if (!rate.is_number_integer() || rate.get<std::int64_t>() < 0 || rate.get<std::int64_t>() > SpawnRateTotal) {
    engine::ThrowFieldError(source, path + ".spawnRate", "expected an integer from 0 to 100");
  }
  read.spawnRate = rate.get<int>();
  return read;
}

// Entry 0 takes the draws 0 to its weight - 1, each next one the draws after it.
void ComputeRanges(std::vector<CombinationsAndChance>& entries) {
  // Starts at -1 so that the first range begins at 0.
  float previousMax = -1;
  for (CombinationsAndChance& entry : entries) {
    entry.minSpawnProb = previousMax + 1;
    // Both ends are inclusive. Weights 5, 0, 95 give 0 to 4, then 5 to 4, then 5 to 99: a zero
    // weight makes an empty range and shifts nothing after it.
    entry.maxSpawnProb = entry.minSpawnProb + static_cast<float>(entry.spawnRate) - 1;
    previousMax = entry.maxSpawnProb;
  }
}

}  // namespace

SaveData ParseSlotTable(std::string_view text, std::string_view source) {
  const json table = engine::ParseJson(text, source);
  const json& parameters = RequiredMember(table, "", "parameters", source);
  if (!parameters.is_array()) engine::ThrowFieldError(source, "parameters", "expected array");
  SaveData read;
  int total = 0;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    read.parameters.push_back(ReadEntry(parameters[i], IndexedPath("parameters", i), source));
    total += read.parameters.back().spawnRate;
  }
  // Also refuses an empty list, whose sum is 0. With the full sum the ranges cover 0 to 99 without
  // gaps.
  if (total != SpawnRateTotal) {
    engine::ThrowFieldError(source, "parameters", "spawnRate values sum to " + std::to_string(total) + ", not 100");
  }
  ComputeRanges(read.parameters);
  return read;
}
