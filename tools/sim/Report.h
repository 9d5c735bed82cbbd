#pragma once
// A run's report: report.md for people (with the currency chart beside it) and report.json with
// the same figures for scripts.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "tools/sim/Figures.h"
#include "tools/sim/Policy.h"

namespace sim {

// What a run was asked to do, as the report states it.
struct RunDescription {
  int players = 0;
  int days = 0;
  std::uint64_t seed = 0;
  std::string start{};       // day 1, "YYYY-MM-DD"
  std::string policyFile{};  // empty: the default policy
  Policy policy{};
  std::string content{};     // the content folder
  std::string server{};      // empty: in-process
};

// What the run cost the process (every thread, the in-process server's included), and how often
// the game logged an error meanwhile.
struct RunMeasures {
  double cpuSeconds = 0;
  double wallSeconds = 0;
  std::uint64_t gameErrors = 0;
};

std::string ReportMarkdown(const RunDescription& run, const RunFigures& figures, const RunMeasures& measures,
                           std::string_view chartFile);
nlohmann::ordered_json ReportJson(const RunDescription& run, const RunFigures& figures, const RunMeasures& measures);

// ">30" style text for a finishing day: the day, or beyond the run's days.
std::string FinishDayText(const std::optional<int>& day, int days);

}  // namespace sim
