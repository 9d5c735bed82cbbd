/*
 * Checks a run's report in its two forms, Markdown and JSON, on figures made by hand instead of a
 * simulated run. Ten describes the run and Figures its results; both say 10 players and 30 days
 * and have to be changed together.
 */
#include "tools/sim/Report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

sim::RunDescription Ten() {
  sim::RunDescription run;
  run.players = 10;
  run.days = 30;
  run.start = "2026-12-25";
  run.content = "content";
  return run;
}

sim::RunFigures Figures() {
  sim::RunFigures figures;
  figures.players = 10;
  figures.days = 30;
  // With 7 of 10 finished, the ninth player in order did not, so p90 has no day. Markdown shows
  // this as "> 30", the run's length, and JSON as null.
  figures.finish = {.p10 = 12, .p50 = 20, .p90 = std::nullopt, .finished = 7};
  figures.curves.emplace_back().day = 1;
  figures.curves.back().money = {.p10 = 10, .p50 = 20, .p90 = 30};
  figures.stalls.push_back({.waitingFor = "Mila | Studio", .players = 3, .runs = 4, .medianDays = 5, .longestDays = 9,
                            .medianFirstDay = 6});
  return figures;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Report, ThoseWhoDidNotFinishShowAsBeyondTheRun) {
  // 10 players over 30 days are 300 player-days; divided by 2 CPU seconds, not the 3 on the clock,
  // that gives 150 a second.
  const std::string report = sim::ReportMarkdown(Ten(), Figures(), {.cpuSeconds = 2, .wallSeconds = 3}, "currency.svg");
  EXPECT_TRUE(Holds(report, "| 12 | 20 | > 30 | 7 of 10 (70%) |")) << report;
  EXPECT_TRUE(Holds(report, "| 1 | 20 (10-30) |")) << report;
  EXPECT_TRUE(Holds(report, "![The currency curves](currency.svg)")) << report;
  EXPECT_TRUE(Holds(report, "300 player-days in 2.00 CPU seconds (3.00 s on the clock): 150.0 player-days per CPU second"))
      << report;

  const nlohmann::ordered_json json = sim::ReportJson(Ten(), Figures(), {.cpuSeconds = 2, .wallSeconds = 3});
  EXPECT_EQ(json["days_to_finish"]["p50"], 20);
  EXPECT_TRUE(json["days_to_finish"]["p90"].is_null());
  EXPECT_EQ(json["finished_share"], 0.7);
  EXPECT_EQ(json["run"]["player_days_per_cpu_second"], 150.0);
}

TEST(Report, AStallsTextCannotBreakItsTable) {
  const std::string report = sim::ReportMarkdown(Ten(), Figures(), {}, "currency.svg");
  // An unescaped bar would end the cell early and push the counts one column on.
  EXPECT_TRUE(Holds(report, "| Mila \\| Studio | 3 | 4 | 5 | 9 | 6 |")) << report;
}

}  // namespace
