/*
 * Turns a run's description, figures and measures into the text of a Markdown report and a JSON
 * document; writing them to files is left to the caller. ReportMarkdown joins the sections built
 * by Parameters, Finishing, Currencies and Stalls and closes with what the run cost, while
 * ReportJson puts the figures under snake_case keys. Both take their totals and speed from
 * PlayerDays and PerCpuSecond, so the two agree. A finishing day beyond the run reads "> 30" in
 * the one, for 30 days, and null in the other.
 */
#include "tools/sim/Report.h"

#include <fmt/format.h>

#include "tools/sim/PolicyReader.h"

namespace sim {
namespace {

using Json = nlohmann::ordered_json;

// Made a double before multiplying: 1,000,000 players over 3650 days are 3.65 billion, more than a
// 32-bit int holds.
double PlayerDays(const RunDescription& run) { return static_cast<double>(run.players) * run.days; }

double PerCpuSecond(const RunDescription& run, const RunMeasures& measures) {
  // 0 stands for a speed that cannot be told when no CPU time was measured; 3000 player-days in 12
  // CPU seconds give 250.
  return measures.cpuSeconds > 0 ? PlayerDays(run) / measures.cpuSeconds : 0;
}

// The median comes first, then the range: p10 80, p50 120 and p90 200 read "120 (80-200)".
std::string SpreadText(const Spread& spread) { return fmt::format("{} ({}-{})", spread.p50, spread.p10, spread.p90); }

Json SpreadJson(const Spread& spread) { return {{"p10", spread.p10}, {"p50", spread.p50}, {"p90", spread.p90}}; }

// Both branches are wrapped in Json because a conditional needs one type; nullptr becomes JSON's
// null.
Json FinishDayJson(const std::optional<int>& day) { return day ? Json(*day) : Json(nullptr); }

std::string Parameters(const RunDescription& run) {
  // A Markdown table has to open with a header row, so this one is left blank.
  std::string text = "| | |\n|---|---|\n";
  text += fmt::format("| players | {} |\n| days | {} |\n| seed | {} |\n| day 1 | {} (UTC) |\n", run.players, run.days,
                      run.seed, run.start);
  text += fmt::format("| policy | {} |\n", run.policyFile.empty() ? "the default" : "`" + run.policyFile + "`");
  text += fmt::format("| content | `{}` |\n", run.content);
  text += fmt::format("| server | {} |\n", run.server.empty() ? "in-process" : run.server);
  // The leading newline makes the blank line that ends the table. dump() without an indent keeps
  // the policy on one line, as the code span around it needs.
  return text + fmt::format("\nThe policy played: `{}`\n", PolicyJson(run.policy).dump());
}

std::string Finishing(const RunDescription& run, const RunFigures& figures) {
  const FinishFigures& finish = figures.finish;
  std::string text = "## Days to finish the first character\n\n";
  text += "Every gift and content item of the first character; nearest rank over all players, a player who\n"
          "did not finish counted as beyond the run's days.\n\n";
  text += "| p10 | p50 | p90 | finished |\n|---|---|---|---|\n";
  // Without players the share is 0 instead of a division by zero. 37 of 120 is 30.8, printed as
  // 31%.
  const double share = run.players > 0 ? 100.0 * finish.finished / run.players : 0;
  return text + fmt::format("| {} | {} | {} | {} of {} ({:.0f}%) |\n", FinishDayText(finish.p10, run.days),
                            FinishDayText(finish.p50, run.days), FinishDayText(finish.p90, run.days),
                            finish.finished, run.players, share);
}

std::string Currencies(const RunFigures& figures, std::string_view chartFile) {
  std::string text = "## Currencies, day by day\n\n";
  text += "The median player, and p10-p90 in brackets, over all players (a day not played earns and spends\n"
          "nothing).\n\n";
  // The link is a bare file name relative to the report, so the chart has to be written into the
  // same folder under the name passed in.
  text += fmt::format("![The currency curves]({})\n\n", chartFile);
  text += "| day | money | crystals | energy | money earned | money spent |\n|---|---|---|---|---|---|\n";
  for (const DayCurves& day : figures.curves) {
    text += fmt::format("| {} | {} | {} | {} | {} | {} |\n", day.day, SpreadText(day.money), SpreadText(day.crystals),
                        SpreadText(day.energy), SpreadText(day.moneyEarned), SpreadText(day.moneySpent));
  }
  return text;
}

// Text in a table's cell: a bar would end the cell.
std::string Cell(std::string_view text) {
  std::string cell;
  for (const char c : text) {
    if (c == '|') cell += '\\';
    // A line break would end the table's row, so it becomes a space.
    cell += c == '\n' ? ' ' : c;
  }
  return cell;
}

std::string Stalls(const RunFigures& figures) {
  std::string text = "## Where players stall\n\n";
  text += fmt::format(
      "Runs of at least {} played days without a gift, a dialogue node or a photo, by what the players\n"
      "were saving up for.\n\n",
      Stall::StallDays);
  // Returns before the header is added, so a run without stalls gets a sentence in place of an
  // empty table.
  if (figures.stalls.empty()) return text + "No player stalled.\n";
  text += "| waiting for | players | runs | days (median) | longest | from day (median) |\n|---|---|---|---|---|---|\n";
  for (const Stall& stall : figures.stalls) {
    // waitingFor is the one free text in the row, hence the only value passed through Cell.
    text += fmt::format("| {} | {} | {} | {} | {} | {} |\n", Cell(stall.waitingFor), stall.players, stall.runs,
                        stall.medianDays, stall.longestDays, stall.medianFirstDay);
  }
  return text;
}

}  // namespace

// In a run of 30 days, day 12 gives "12" and no day gives "> 30". The summary line on stdout uses
// it too, so it matches the report.
std::string FinishDayText(const std::optional<int>& day, int days) {
  return day ? std::to_string(*day) : "> " + std::to_string(days);
}

std::string ReportMarkdown(const RunDescription& run, const RunFigures& figures, const RunMeasures& measures,
                           std::string_view chartFile) {
  // Each section ends with its own newline; the one added here makes the blank line that sets the
  // next heading apart.
  std::string text = "# Simulation report\n\n" + Parameters(run) + "\n" + Finishing(run, figures) + "\n" +
                     Currencies(figures, chartFile) + "\n" + Stalls(figures) + "\n";
  return text + fmt::format(
                    "## The run\n\n{:.0f} player-days in {:.2f} CPU seconds ({:.2f} s on the clock): {:.1f} "
                    "player-days per CPU second. The game logged {} errors (sim.log).\n",
                    PlayerDays(run), measures.cpuSeconds, measures.wallSeconds, PerCpuSecond(run, measures), measures.gameErrors);
}

// Scripts read these keys by name, so renaming one breaks them even though nothing here would fail
// to compile.
Json ReportJson(const RunDescription& run, const RunFigures& figures, const RunMeasures& measures) {
  // Json::array() makes an empty list come out as []; a default Json would be null.
  Json curves = Json::array();
  for (const DayCurves& day : figures.curves) {
    curves.push_back({{"day", day.day},
                      {"money", SpreadJson(day.money)},
                      {"crystals", SpreadJson(day.crystals)},
                      {"energy", SpreadJson(day.energy)},
                      {"money_earned", SpreadJson(day.moneyEarned)},
                      {"money_spent", SpreadJson(day.moneySpent)}});
  }
  Json stalls = Json::array();
  for (const Stall& stall : figures.stalls) {
    stalls.push_back({{"waiting_for", stall.waitingFor},
                      {"players", stall.players},
                      {"runs", stall.runs},
                      {"median_days", stall.medianDays},
                      {"longest_days", stall.longestDays},
                      {"median_first_day", stall.medianFirstDay}});
  }
  const FinishFigures& finish = figures.finish;
  // The library makes an object of a braced list only when every element is a pair that starts
  // with a string; one entry of another shape would turn its whole level into an array.
  // finished_share is a fraction here, 0.25 where the Markdown says 25%.
  return {{"parameters",
           {{"players", run.players},
            {"days", run.days},
            {"seed", run.seed},
            {"start", run.start},
            {"policy_file", run.policyFile},
            {"policy", PolicyJson(run.policy)},
            {"content", run.content},
            {"server", run.server}}},
          // null: beyond the run's days
          {"days_to_finish",
           {{"p10", FinishDayJson(finish.p10)}, {"p50", FinishDayJson(finish.p50)}, {"p90", FinishDayJson(finish.p90)}}},
          {"finished", finish.finished},
          {"finished_share", run.players > 0 ? static_cast<double>(finish.finished) / run.players : 0.0},
          {"currency_curves", curves},
          {"stalls", stalls},
          {"run",
           {{"cpu_seconds", measures.cpuSeconds},
            {"wall_seconds", measures.wallSeconds},
            {"player_days", PlayerDays(run)},
            {"player_days_per_cpu_second", PerCpuSecond(run, measures)},
            {"game_errors", measures.gameErrors}}}};
}

}  // namespace sim
