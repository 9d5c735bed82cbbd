/*
 * Pins the text of the CSV of player-days: a header line, then one row a record, with text fields
 * quoted only when needed. The comparison is exact, so a column added, moved or renamed has to
 * change in the header, the row and here together.
 */
#include "tools/sim/DaysCsv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(DaysCsv, ARowHoldsTheFieldsInTheHeadersOrder) {
  // No two values in the expected row are equal, so swapped columns cannot go unnoticed. The
  // booleans come out as 1 and 0.
  const sim::DayRecord record{.player = 3,
                              .day = 12,
                              .played = true,
                              .money = 1500,
                              .crystals = 42,
                              .energy = 7,
                              .spins = 55,
                              .giftsBought = 2,
                              .moneySpent = 900,
                              .crystalsSpent = 15,
                              .moneyEarned = 1200,
                              .crystalsEarned = 9,
                              .nodesReached = 6,
                              .photosUnlocked = 4,
                              .firstCharacterFinished = false,
                              .waitingFor = "Mila-Upgrades.Mila.Studio (200 Money)"};
  std::ostringstream out;
  sim::WriteDaysCsvHeader(out);
  sim::WriteDaysCsvRow(out, record);
  EXPECT_EQ(out.str(),
            "player,day,played,money,crystals,energy,spins,gifts_bought,money_spent,crystals_spent,money_earned,"
            "crystals_earned,nodes_reached,photos_unlocked,first_character_finished,waiting_for\n"
            "3,12,1,1500,42,7,55,2,900,15,1200,9,6,4,0,Mila-Upgrades.Mila.Studio (200 Money)\n");
}

TEST(DaysCsv, TextIsQuotedWhenItMustBe) {
  // A comma, a quote, a line feed or a carriage return puts the field in quotes, and a quote
  // inside is doubled. Spaces and parentheses do not, and empty text stays empty.
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"", ""},
      {"Studio (200 Money)", "Studio (200 Money)"},
      {"Studio, 200", "\"Studio, 200\""},
      {"the \"big\" one", "\"the \"\"big\"\" one\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
  };
  for (const auto& c : cases) EXPECT_EQ(sim::CsvField(c.text), c.field) << c.text;
}

}  // namespace
