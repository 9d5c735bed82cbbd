/*
 * Boils the day records down to the report's figures. Summarise groups them by player for the
 * finish days and the stalls, and by day for the curves; NearestRank does the percentiles for all
 * three. The groups hold pointers into the caller's records, so those must stay in place until
 * Summarise returns. Each player's records must come in day order, because finishing and progress
 * are read from one record to the next.
 */
#include "tools/sim/Figures.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace sim {
namespace {

using PlayerDays = std::vector<std::vector<const DayRecord*>>;

// Players without records keep an empty list, so they still count as not finished. A player number
// outside the range throws.
PlayerDays ByPlayer(const std::vector<DayRecord>& records, int players) {
  PlayerDays byPlayer(players);
  for (const DayRecord& record : records) byPlayer.at(record.player).push_back(&record);
  return byPlayer;
}

FinishFigures Finish(const PlayerDays& byPlayer, int days) {
  // One past the last day sorts behind every real finish. With 30 days and finishes on 12, 20 and
  // never, p50 is 20, while p90 lands on 31 and is reported as none.
  const int never = days + 1;
  std::vector<int> finishDays;
  FinishFigures figures;
  for (const auto& player : byPlayer) {
    const auto finished = std::ranges::find_if(player, [](const DayRecord* r) { return r->firstCharacterFinished; });
    finishDays.push_back(finished == player.end() ? never : (*finished)->day);
    if (finished != player.end()) ++figures.finished;
  }
  // NearestRank needs at least one value.
  if (finishDays.empty()) return figures;
  const auto within = [&](int percent) -> std::optional<int> {
    const int day = NearestRank(finishDays, percent);
    return day == never ? std::nullopt : std::optional<int>(day);
  };
  figures.p10 = within(10);
  figures.p50 = within(50);
  figures.p90 = within(90);
  return figures;
}

std::vector<DayCurves> Curves(const std::vector<DayRecord>& records, int days) {
  std::vector<std::vector<const DayRecord*>> byDay(days);
  // Days count from 1 and the list from 0. Days the player stayed away are included, as the wallet
  // still has a value.
  for (const DayRecord& record : records) byDay.at(record.day - 1).push_back(&record);
  std::vector<DayCurves> curves;
  for (const auto& day : byDay) {
    if (day.empty()) continue;
    const auto spread = [&day](int DayRecord::*field) {
      std::vector<int> values;
      for (const DayRecord* r : day) values.push_back(r->*field);
      return SpreadOf(values);
    };
    curves.push_back({.day = day.front()->day,
                      .money = spread(&DayRecord::money),
                      .crystals = spread(&DayRecord::crystals),
                      .energy = spread(&DayRecord::energy),
                      .moneyEarned = spread(&DayRecord::moneyEarned),
                      .moneySpent = spread(&DayRecord::moneySpent)});
  }
  return curves;
}

struct StallRun {
  int player = 0;
  int firstDay = 0;
  int length = 0;
};

// One player's runs of played days without progress, by what the player waited for.
void FindStalls(const std::vector<const DayRecord*>& days, std::map<std::string, std::vector<StallRun>>& runs) {
  // An all-zero record stands before the first day, so whatever is reached on that day counts as
  // progress.
  const DayRecord none;
  const DayRecord* previous = &none;
  std::string waitingFor;
  StallRun run;
  // Keeps the run if it is long enough and resets the length either way, so calling it with no run
  // open does nothing.
  const auto close = [&] {
    if (run.length >= Stall::StallDays) runs[waitingFor].push_back(run);
    run.length = 0;
  };
  for (const DayRecord* day : days) {
    const bool progress = day->giftsBought > 0 || day->nodesReached > previous->nodesReached ||
                          day->photosUnlocked > previous->photosUnlocked;
    previous = day;
    // A day away neither lengthens nor ends a run: waiting on days 3, 4 and 6 with day 5 missed is
    // one run of length 3.
    if (!day->played) continue;
    // Nothing left to wait for is not a stall.
    if (progress || day->waitingFor.empty() || day->waitingFor != waitingFor) close();
    if (progress || day->waitingFor.empty()) continue;
    if (run.length == 0) run = {.player = day->player, .firstDay = day->day, .length = 0};
    waitingFor = day->waitingFor;
    ++run.length;
  }
  // A run still open when the records end counts too.
  close();
}

std::vector<Stall> Stalls(const PlayerDays& byPlayer) {
  std::map<std::string, std::vector<StallRun>> runs;
  for (const auto& player : byPlayer) FindStalls(player, runs);
  std::vector<Stall> stalls;
  for (const auto& [waitingFor, found] : runs) {
    // A set, so a player with several runs for the same thing counts once.
    std::set<int> players;
    std::vector<int> lengths, firstDays;
    for (const StallRun& run : found) {
      players.insert(run.player);
      lengths.push_back(run.length);
      firstDays.push_back(run.firstDay);
    }
    stalls.push_back({.waitingFor = waitingFor,
                      .players = static_cast<int>(players.size()),
                      .runs = static_cast<int>(found.size()),
                      .medianDays = NearestRank(lengths, 50),
                      .longestDays = std::ranges::max(lengths),
                      .medianFirstDay = NearestRank(firstDays, 50)});
  }
  // a and b are swapped for the two counts, which puts the largest first; equal counts go by name
  // in ascending order.
  std::ranges::sort(stalls, [](const Stall& a, const Stall& b) {
    return std::tie(b.players, b.runs, a.waitingFor) < std::tie(a.players, a.runs, b.waitingFor);
  });
  return stalls;
}

}  // namespace

// The smallest value with at least `percent` of the values at or below it. Adding 99 rounds the
// rank up: of 4 values, 50 gives rank 2 and 90 gives rank 4. The list must not be empty, and it is
// taken by copy because nth_element reorders it.
int NearestRank(std::vector<int> values, int percent) {
  const auto n = static_cast<long long>(values.size());
  const long long rank = std::max(1LL, (percent * n + 99) / 100);
  std::ranges::nth_element(values, values.begin() + (rank - 1));
  return values[rank - 1];
}

Spread SpreadOf(const std::vector<int>& values) {
  return {.p10 = NearestRank(values, 10), .p50 = NearestRank(values, 50), .p90 = NearestRank(values, 90)};
}

RunFigures Summarise(const std::vector<DayRecord>& records, int players, int days) {
  const PlayerDays byPlayer = ByPlayer(records, players);
  return {.players = players,
          .days = days,
          .finish = Finish(byPlayer, days),
          .curves = Curves(records, days),
          .stalls = Stalls(byPlayer)};
}

}  // namespace sim
