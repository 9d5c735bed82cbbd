// Runs every benchmark, then prints the ratios the project tracks.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Pairs whose ratio is the figure: {measured, baseline, what the ratio means}.
struct Ratio {
  std::string measured;
  std::string baseline;
  std::string label;
};
const std::vector<Ratio> kRatios = {
    {"BM_PublishTo10Subscribers", "BM_DirectCallsTo10Handlers", "bus publish / direct calls"},
};

// Shows the usual console table and remembers each run's time per iteration.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
      if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
        times_[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    }
  }
  const std::map<std::string, double>& Times() const { return times_; }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto& times = reporter.Times();
  for (const auto& ratio : kRatios) {
    const auto measured = times.find(ratio.measured);
    const auto baseline = times.find(ratio.baseline);
    if (measured == times.end() || baseline == times.end() || baseline->second <= 0) continue;
    std::printf("%s: %.2fx\n", ratio.label.c_str(), measured->second / baseline->second);
  }
  return 0;
}
