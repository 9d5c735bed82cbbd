// The combination table the game and the server read: the draws each entry takes, and what is not
// a table.
#include "protocol/SlotTable.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/DataError.h"

namespace {

// Weights become back-to-back inclusive ranges that start at 0. With weights 12, 0 and 88 the
// first entry gets draws 0 to 11, the second gets none, and the third carries on at 12 and ends at
// 99, so the table covers 100 draws without a gap.
TEST(SlotTableTest, EachEntryTakesTheDrawsAfterThePreviousOne) {
  const SaveData table = ParseSlotTable(R"({"parameters": [
      {"combinations": ["Bucks", "Bucks", "Jackpot"], "spawnRate": 12},
      {"combinations": ["Energy", "Energy", "Energy"], "spawnRate": 0},
      {"combinations": ["Jackpot", "Jackpot", "Jackpot"], "spawnRate": 88}]})");
  ASSERT_EQ(table.parameters.size(), 3u);
  EXPECT_EQ(table.parameters[0].combinations, (std::array<std::string, 3>{"Bucks", "Bucks", "Jackpot"}));
  EXPECT_EQ(table.parameters[0].minSpawnProb, 0);
  EXPECT_EQ(table.parameters[0].maxSpawnProb, 11);
  // An empty range is written with its maximum below its minimum, so no draw can satisfy both
  // bounds. Code that reads the ranges must accept this inverted pair.
  EXPECT_LT(table.parameters[1].maxSpawnProb, table.parameters[1].minSpawnProb) << "a weight of 0 takes no draw";
  EXPECT_EQ(table.parameters[2].minSpawnProb, 12);
  EXPECT_EQ(table.parameters[2].maxSpawnProb, 99);
}

// One text that must not parse, with the part of the error message that identifies what was wrong.
struct Refusal {
  const char* name;
  const char* text;
  const char* field;
};

class SlotTableRefusalTest : public ::testing::TestWithParam<Refusal> {};

// The second argument labels the source, which is what the NotJson case looks for, as broken JSON
// has no field to name.
TEST_P(SlotTableRefusalTest, NamesTheField) {
  try {
    ParseSlotTable(GetParam().text, "table");
    FAIL() << "read as a table";
  } catch (const engine::DataError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().field), std::string::npos) << error.what();
  }
}

// NegativeWeight uses -1 and 101, which still sum to 100, so a check of the total alone would let
// it through.
INSTANTIATE_TEST_SUITE_P(
    Tables, SlotTableRefusalTest,
    ::testing::Values(
        Refusal{"NotJson", "{", "table"},
        Refusal{"NoParameters", "{}", "'parameters'"},
        Refusal{"WeightsShortOf100",
                R"({"parameters": [{"combinations": ["Bucks", "Bucks", "Bucks"], "spawnRate": 90}]})",
                "sum to 90"},
        Refusal{"UnknownSymbol",
                R"({"parameters": [{"combinations": ["Bucks", "Cherry", "Bucks"], "spawnRate": 100}]})",
                "'parameters[0].combinations[1]'"},
        Refusal{"TwoReels", R"({"parameters": [{"combinations": ["Bucks", "Bucks"], "spawnRate": 100}]})",
                "'parameters[0].combinations'"},
        Refusal{"NegativeWeight",
                R"({"parameters": [{"combinations": ["Bucks", "Bucks", "Bucks"], "spawnRate": -1},
                                   {"combinations": ["Energy", "Energy", "Energy"], "spawnRate": 101}]})",
                "'parameters[0].spawnRate'"},
        Refusal{"FractionalWeight",
                R"({"parameters": [{"combinations": ["Bucks", "Bucks", "Bucks"], "spawnRate": 100.5}]})",
                "'parameters[0].spawnRate'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
