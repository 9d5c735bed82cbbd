// heartline-sim: simulated players on the game's own code, for trying the economy (prices, rates,
// timers) before players meet it. Progress on stderr; the run's files in --out (docs/SIMULATOR.md).
// Exit codes: 0 done; 2 the run could not start as asked (an option, the policy file, the content,
// the out folder, the server), nothing written but the error; 1 the run broke on its way.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/data/DataError.h"
#include "engine/log/Log.h"
#include "tools/sim/Calendar.h"
#include "tools/sim/PolicyReader.h"
#include "tools/sim/Report.h"
#include "tools/sim/Simulation.h"

namespace {

using std::chrono::steady_clock;

// One line every few seconds, and one when the run is done.
class ProgressLine {
 public:
  // Every day played can bring a call, so a line is held back until three seconds have passed
  // since the last one. The call in which the last player finishes skips that wait, so the closing
  // line is printed however short the run was.
  void operator()(const sim::Progress& progress) {
    const bool done = progress.playersDone == progress.players;
    if (!done && steady_clock::now() - _printed < std::chrono::seconds(3)) return;
    _printed = steady_clock::now();
    const double seconds = progress.elapsed.count();
    // A rate or a time left that would need a division by zero is shown as 0. With 300 of 1200
    // player-days done in 60 seconds the rate is 5.0 and the 900 left take 180 seconds, shown as
    // "about 0:03:00 left".
    const double rate = seconds > 0 ? progress.playerDays / seconds : 0;
    const double left = rate > 0 ? (progress.totalPlayerDays - progress.playerDays) / rate : 0;
    // The strings behind both c_str() calls are temporaries that live until the end of this whole
    // statement, so the pointers hold while fprintf reads them.
    std::fprintf(stderr, "heartline-sim: %d of %d players, %lld of %lld player-days, %.1f player-days/s, %s\n",
                 progress.playersDone, progress.players, progress.playerDays, progress.totalPlayerDays, rate,
                 done ? ("done in " + Duration(seconds)).c_str() : ("about " + Duration(left) + " left").c_str());
  }

 private:
  // Adding a half before the cut rounds to the nearest second: 3725.6 becomes 3726, shown as
  // 1:02:06. Hours are not folded into days, so 30 hours read 30:00:00.
  static std::string Duration(double seconds) {
    const long whole = static_cast<long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
  }

  // Counted from construction, so a run shorter than three seconds prints its closing line alone.
  steady_clock::time_point _printed = steady_clock::now();
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"heartline-sim: simulated players on the game's own code, against its own server"};
  sim::SimulationOptions options{.content = HEARTLINE_DEFAULT_CONTENT_DIR};
  // Kept as text until parsing is over, so that the help can show the default and the DATE check
  // sees what was typed.
  std::string start = sim::FormatDay(std::chrono::system_clock::now());
  app.add_option("--players", options.players, "players, played one after another")
      ->check(CLI::Range(1, 1'000'000))
      ->capture_default_str();
  app.add_option("--days", options.days, "game days each player plays")->check(CLI::Range(1, 3650))->capture_default_str();
  app.add_option("--seed", options.seed, "the run repeats exactly from its seed")->capture_default_str();
  app.add_option("--out", options.out, "the folder the run writes into: new or empty")->required();
  app.add_option("--policy", options.policyFile, "how the players play, a JSON file (tools/sim/policies); none: the default")
      ->check(CLI::ExistingFile);
  app.add_option("--content", options.content, "the authored content the game and the server read")
      ->check(CLI::ExistingDirectory)
      ->capture_default_str();
  app.add_option("--jobs", options.jobs, "players played at once, each job a process with its own in-process server")
      ->check(CLI::Range(1, 256))
      ->capture_default_str();
  app.add_option("--server", options.serverUrl,
                 "a running heartline-server started with --dev on this machine; none: one in-process on OUT/heartline.db");
  // A CLI11 validator returns an empty string to accept the text and the error message to refuse
  // it.
  app.add_option("--start", start, "day 1, from midnight UTC (YYYY-MM-DD)")
      ->check(CLI::Validator([](std::string& text) { return sim::ParseDay(text) ? "" : "expected a date YYYY-MM-DD"; },
                             "DATE"))
      ->capture_default_str();
  // Gives option errors the same prefix as the other errors on stderr.
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return std::string("heartline-sim: ") + error.what() + " (--help lists the options)\n";
  });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 reports --help through this exception too: exit prints the help and returns 0. Its
    // various codes for real errors are folded into 2.
    return app.exit(error) == 0 ? 0 : 2;
  }

  // The dereference relies on the DATE check above: text that ParseDay cannot read has already
  // ended the program.
  options.start = *sim::ParseDay(start);
  // The game's info lines are for one player at a time; the run keeps its warnings and errors.
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  while (options.serverUrl.ends_with('/')) options.serverUrl.pop_back();
  // Read before RunSimulation is called, so a bad policy file stops the program while the out
  // folder is still untouched.
  try {
    if (!options.policyFile.empty()) options.policy = sim::ReadPolicy(options.policyFile);
  } catch (const engine::DataError& error) {
    std::fprintf(stderr, "heartline-sim: %s\n", error.what());
    return 2;
  }

  // SetupError derives from std::runtime_error, so its handler has to stand before the one for
  // std::exception; the other way round a run that could not start would end with 1 instead of 2.
  try {
    ProgressLine progress;
    // std::ref lets copies of the sink share this one object and its _printed; a copied
    // ProgressLine would keep a time of its own.
    const sim::RunResult run = sim::RunSimulation(options, std::ref(progress));
    const sim::FinishFigures& finish = run.figures.finish;
    std::printf("%d players x %d days: %d finished the first character, p50 on day %s; the report: %s\n",
                options.players, options.days, finish.finished, sim::FinishDayText(finish.p50, options.days).c_str(),
                (options.out / "report.md").string().c_str());
    // Errors the game logged do not fail the run: they are told here and the exit code stays 0.
    if (run.measures.gameErrors > 0) {
      std::printf("the game logged %llu errors: %s\n", static_cast<unsigned long long>(run.measures.gameErrors),
                  (options.out / "sim.log").string().c_str());
    }
  } catch (const sim::SetupError& error) {
    std::fprintf(stderr, "heartline-sim: %s\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "heartline-sim: %s\n", error.what());
    return 1;
  }
  return 0;
}
