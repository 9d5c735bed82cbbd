// Runs every benchmark, then prints the ratios the project tracks and adds them to the summary.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/Summary.h"

namespace {

// Pairs whose ratio is the figure: {measured, baseline, what the ratio means, target}.
struct Ratio {
  std::string measured;
  std::string baseline;
  std::string label;
  double target;
};
const std::vector<Ratio> kRatios = {
    {"BM_PublishTo10Subscribers", "BM_DirectCallsTo10Handlers", "bus publish / direct calls", 1.5},
};

// Times against a fixed budget: {benchmark, what the ratio means, budget in ms, target in ms}.
struct Budget {
  std::string measured;
  std::string label;
  double budgetMs;
  double targetMs;
};
constexpr double kFrameBudgetMs = 16.7;  // one frame at 60 Hz
constexpr double kHeavyFrameMs = 4.0;
constexpr double kStillUpdateMs = 0.2;
const std::vector<Budget> kBudgets = {
    {"BM_HubFrame", "hub frame / 16.7 ms budget", kFrameBudgetMs, kHeavyFrameMs},
    {"BM_WheelSpinFrame", "wheel spin frame / 16.7 ms budget", kFrameBudgetMs, kHeavyFrameMs},
    {"BM_DialogueTypingFrame", "dialogue typing frame / 16.7 ms budget", kFrameBudgetMs, kHeavyFrameMs},
    {"BM_GalleryScrolledFrame", "gallery scrolled frame / 16.7 ms budget", kFrameBudgetMs, kHeavyFrameMs},
    {"BM_SettingsUpdate", "still settings update / 0.2 ms", kStillUpdateMs, kStillUpdateMs},
};

// Shows the usual console table and remembers each run's CPU time per iteration, in seconds, by the
// benchmark's function name (without "/real_time" and the like).
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
        times_[run.run_name.function_name] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      }
    }
  }
  const std::map<std::string, double>& Times() const { return times_; }

 private:
  std::map<std::string, double> times_;
};

// "2.900 ms", or "3.6 us" below a millisecond.
std::string Duration(double seconds) {
  char text[32];
  if (seconds < 1e-3) {
    std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
  }
  return text;
}

void ReportRatios(const std::map<std::string, double>& times) {
  for (const auto& ratio : kRatios) {
    const auto measured = times.find(ratio.measured);
    const auto baseline = times.find(ratio.baseline);
    if (measured == times.end() || baseline == times.end() || baseline->second <= 0) continue;
    const double value = measured->second / baseline->second;
    std::printf("%s: %.2fx\n", ratio.label.c_str(), value);
    char detail[64];
    std::snprintf(detail, sizeof detail, "%.1f ns / %.1f ns", measured->second * 1e9, baseline->second * 1e9);
    AddSummaryRow(ratio.label, value, SummaryGoal::AtMost, ratio.target, detail);
  }
}

// The frames are timed by the game thread's CPU time (the benchmarks say why).
void ReportBudgets(const std::map<std::string, double>& times) {
  for (const auto& budget : kBudgets) {
    const auto measured = times.find(budget.measured);
    if (measured == times.end()) continue;
    const double value = measured->second * 1e3 / budget.budgetMs;
    std::printf("%s: %.3f (%s)\n", budget.label.c_str(), value, Duration(measured->second).c_str());
    AddSummaryRow(budget.label, value, SummaryGoal::AtMost, budget.targetMs / budget.budgetMs,
                  Duration(measured->second));
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  ReportRatios(reporter.Times());
  ReportBudgets(reporter.Times());
  return 0;
}
