#pragma once
// A figure for the table `scripts/bench` ends with. Each benchmark program adds its own rows to the
// file named by HEARTLINE_BENCH_SUMMARY (nothing without it), one tab-separated line a figure:
//
//   AddSummaryRow("hub frame / 16.7 ms budget", 2.9 / 16.7, SummaryGoal::AtMost, 4.0 / 16.7, "2.90 ms");
//
// The figure is a ratio of two things measured in the same run (or of one against a fixed budget).

#include <cstdio>
#include <cstdlib>
#include <string>

enum class SummaryGoal { AtMost, AtLeast };

inline void AddSummaryRow(const std::string& figure, double ratio, SummaryGoal goal, double target,
                          const std::string& detail) {
  const char* file = std::getenv("HEARTLINE_BENCH_SUMMARY");
  if (!file || !*file) return;
  const bool met = goal == SummaryGoal::AtMost ? ratio <= target : ratio >= target;
  if (std::FILE* out = std::fopen(file, "a")) {
    std::fprintf(out, "%s\t%.4f\t%s %.3f\t%s\t%s\n", figure.c_str(), ratio, goal == SummaryGoal::AtMost ? "<=" : ">=",
                 target, met ? "met" : "NOT MET", detail.c_str());
    std::fclose(out);
  }
}
