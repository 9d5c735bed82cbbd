#pragma once
// A figure for the table `scripts/bench` ends with. Each benchmark program adds its own rows to the
// file named by HEARTLINE_BENCH_SUMMARY (nothing without it), one tab-separated line a figure:
//
//   AddSummaryRow("hub frame / 16.7 ms budget", 2.9 / 16.7, 4.0 / 16.7, "2.90 ms of 16.7 ms");
//
// The figure is a ratio measured in one run; it meets its target when it is at most the target
// (the rows are phrased so that less is better).

#include <cstdio>
#include <cstdlib>
#include <string>

inline void AddSummaryRow(const std::string& figure, double ratio, double target, const std::string& detail) {
  const char* file = std::getenv("HEARTLINE_BENCH_SUMMARY");
  if (!file || !*file) return;
  if (std::FILE* out = std::fopen(file, "a")) {
    std::fprintf(out, "%s\t%.3f\t%.3f\t%s\t%s\n", figure.c_str(), ratio, target, ratio <= target ? "met" : "NOT MET",
                 detail.c_str());
    std::fclose(out);
  }
}
