/*
 * Writes a record as one line of text, with the columns in the order the header names them. The
 * two are separate lists, so a new field must go into both at the same place.
 */
#include "tools/sim/DaysCsv.h"

namespace sim {

void WriteDaysCsvHeader(std::ostream& out) {
  out << "player,day,played,money,crystals,energy,spins,gifts_bought,money_spent,crystals_spent,money_earned,"
         "crystals_earned,nodes_reached,photos_unlocked,first_character_finished,waiting_for\n";
}

void WriteDaysCsvRow(std::ostream& out, const DayRecord& r) {
  // int{} prints a yes/no field as 1 or 0 even on a stream set to print true and false.
  out << r.player << ',' << r.day << ',' << int{r.played} << ',' << r.money << ',' << r.crystals << ',' << r.energy
      << ',' << r.spins << ',' << r.giftsBought << ',' << r.moneySpent << ',' << r.crystalsSpent << ','
      << r.moneyEarned << ',' << r.crystalsEarned << ',' << r.nodesReached << ',' << r.photosUnlocked << ','
      << int{r.firstCharacterFinished} << ',' << CsvField(r.waitingFor) << '\n';
}

// Most texts pass through unchanged; say "hi", with its comma-free quotes, becomes "say ""hi""".
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace sim
