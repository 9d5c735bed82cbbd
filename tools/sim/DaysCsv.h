#pragma once
// days.csv: a header, then one row per player per day, the DayRecord fields in their order under
// snake_case names. Yes/no fields are 1 or 0; text is quoted as RFC 4180 says when it holds a comma,
// a double quote or a line break (quotes doubled). Rows end in "\n".

#include <ostream>
#include <string>
#include <string_view>

#include "tools/sim/DayRecord.h"

namespace sim {

void WriteDaysCsvHeader(std::ostream& out);
void WriteDaysCsvRow(std::ostream& out, const DayRecord& record);

// One CSV field holding `text`.
std::string CsvField(std::string_view text);

}  // namespace sim
