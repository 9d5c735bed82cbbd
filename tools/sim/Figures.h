#pragma once
// The figures of a run, from its day records: how long players take to finish the first
// character, the currencies day by day, and where players stall.

#include <optional>
#include <string>
#include <vector>

#include "tools/sim/DayRecord.h"

namespace sim {

// The value at `percent` by nearest rank: the ceil(percent / 100 * n)-th smallest of n (the
// smallest for 0). `values` must not be empty.
int NearestRank(std::vector<int> values, int percent);

struct Spread {
  int p10 = 0;
  int p50 = 0;
  int p90 = 0;
};
Spread SpreadOf(const std::vector<int>& values);

struct FinishFigures {
  // The day each rank of player finished the first character on; none: not within the run.
  std::optional<int> p10, p50, p90;
  int finished = 0;  // players who finished within the run
};

// One day over every player, whether they played that day or not.
struct DayCurves {
  int day = 0;
  Spread money{}, crystals{}, energy{};  // at the day's end
  Spread moneyEarned{}, moneySpent{};   // that day
};

// Runs of at least StallDays played days without a gift, a dialogue node or a photo, while the
// player waits for the same thing; days not played neither count nor break a run.
struct Stall {
  static constexpr int StallDays = 3;

  std::string waitingFor{};
  int players = 0;         // players with at least one such run
  int runs = 0;
  int medianDays = 0;      // played days in a run, by nearest rank
  int longestDays = 0;
  int medianFirstDay = 0;  // the day a run starts on, by nearest rank
};

struct RunFigures {
  int players = 0;
  int days = 0;
  FinishFigures finish{};
  std::vector<DayCurves> curves{};  // day 1 first
  std::vector<Stall> stalls{};     // most players first
};

// `records` holds players 0 to players - 1, each with its days in order.
RunFigures Summarise(const std::vector<DayRecord>& records, int players, int days);

}  // namespace sim
