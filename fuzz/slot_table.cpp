// The slot machine's table the server sends: read, or refused with a DataError; a table read
// gives every draw of 0..99 to exactly one entry, of known symbols.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/data/DataError.h"
#include "fuzz/Require.h"
#include "protocol/SlotTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SaveData table;
  try {
    table = ParseSlotTable(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const engine::DataError&) {
    return 0;
  }
  for (const CombinationsAndChance& entry : table.parameters) {
    for (const std::string_view symbol : entry.combinations) {
      Require(std::ranges::find(SlotSymbols, symbol) != SlotSymbols.end(), "every symbol is known");
    }
  }
  for (int draw = 0; draw < SpawnRateTotal; ++draw) {
    const auto lands = std::ranges::count_if(table.parameters, [draw](const CombinationsAndChance& entry) {
      return entry.minSpawnProb <= static_cast<float>(draw) && static_cast<float>(draw) <= entry.maxSpawnProb;
    });
    Require(lands == 1, "every draw lands on one entry");
  }
  return 0;
}
