// The heartline executable: the game in a window; with --automation, the game driven by JSON
// lines on stdin, answered on stdout; with --headless, a boot check without a window (the boot on
// the manual clock, logged to stderr, ending in one summary line).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/di/Registry.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/time/ManualFrameLoop.h"
#include "game/app/AutomationMode.h"
#include "game/app/BootReport.h"
#include "game/app/DataFolder.h"
#include "game/app/Game.h"
#include "game/app/Headless.h"
#include "game/app/WindowMode.h"
#include "game/core/ServerAddress.h"
#include "game/startup/Composition.h"

namespace {

// What the composition holds, in order, without starting anything.
int ListServices(const std::filesystem::path& contentDir) {
  // The registry is declared last so that it is destroyed first, while the loop and the client
  // bound into it still exist.
  engine::ManualClock clock;
  engine::ManualFrameLoop loop(clock);  // the services' timers, never run
  engine::HttpClient http(loop);         // nothing it is given is ever sent
  engine::Registry registry;
  registry.BindExternal<engine::FrameLoop>(loop);
  registry.BindExternal(http);
  registry.Bind(ServerAddress{});
  ComposeGame(registry, contentDir);
  std::printf("Composed from %s:\n", contentDir.string().c_str());
  int index = 0;
  for (const auto& name : registry.Names()) std::printf("%3d. %s\n", ++index, name.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Heartline, a character-dating game"};
  // The parser writes straight into these fields, so an option left out keeps the default set here
  // or in GameOptions.
  GameOptions options{.contentDir = HEARTLINE_DEFAULT_CONTENT_DIR};
  bool headless = false;
  bool automation = false;
  bool listServices = false;
  bool bootReport = false;
  // The exclusions are enforced while parsing, so the branches below never meet --headless with
  // --automation, or --boot-report with --automation.
  app.add_flag("--headless", headless, "check the boot on a manual clock without a window, then quit");
  app.add_flag("--automation", automation, "drive the game by JSON lines on stdin, one answer a line on stdout")
      ->excludes("--headless");
  app.add_option("--server", options.serverUrl, "the game server's address; none: run heartline-server in-process");
  app.add_option("--data-dir", options.dataDir, "the player's data folder (default $XDG_DATA_HOME/heartline)");
  app.add_option("--content", options.contentDir, "folder of the authored content")->check(CLI::ExistingDirectory);
  app.add_flag("--dev", options.dev,
               "a development run: the cheat menu (F12, or five taps on the hub's top corner) and the "
               "in-process server's developer endpoints");
  // Case is ignored and the value is replaced by the scene's own name: "SLOTS" becomes "Slots". A
  // name outside the map is a parse error.
  app.add_option("--scene", options.scene, "the scene shown once the game has loaded: main (the hub) or slots")
      ->transform(CLI::CheckedTransformer(std::map<std::string, std::string>{{"main", "Main"}, {"slots", "Slots"}},
                                          CLI::ignore_case));
  app.add_option("--slots-seed", options.slotsSeed, "repeat the slot machine's draws from this seed (tours, bug reports)");
  app.add_flag("--list-services", listServices, "print what the composition holds, in order, and exit");
  app.add_flag("--boot-report", bootReport,
               "print on stdout when the first frame is on screen and when the main scene is shown, with "
               "the process's CPU time (scripts/bench-boot)")
      ->excludes("--automation");
  // On a parse error or --help this macro prints the text and returns from main with the parser's
  // exit code.
  CLI11_PARSE(app, argc, argv);

  // The Game constructor throws for broken content or a server that cannot start; such errors end
  // as one line on stderr and exit code 1.
  try {
    // Returns before a data folder is chosen or a Game is made, so listing starts no server.
    if (listServices) return ListServices(options.contentDir);
    if (options.dataDir.empty()) options.dataDir = DefaultDataFolder();
    if (automation) {
      Game game(options);
      game.Start();
      return AutomationMode(game).Run(std::cin, std::cout);
    }
    if (headless) {
      Game game(options);
      // Attached before RunHeadless starts the game, and destroyed before the game it refers to.
      // This path never calls FramePresented, unlike the window's loop below.
      std::optional<BootReport> report;
      if (bootReport) report.emplace(game, BootReport::Shown::OnRelease);
      return RunHeadless(game);
    }
    // The game comes before its window because the window takes its size from the game's canvas
    // and keeps a reference to the game.
    Game game(WindowMode::WithDevices(options));
    const std::unique_ptr<WindowMode> window = WindowMode::Open(game);
    // Checked before Start, so without a display no component of the first scene has run. The
    // separate exit code tells this case from the 1 of other errors.
    if (!window) {
      std::fprintf(stderr,
                   "heartline: no display: the game window could not be opened (see the error above); "
                   "--automation and --headless run without one\n");
      return NoWindowExitCode;
    }
    std::optional<BootReport> report;
    if (bootReport) report.emplace(game, BootReport::Shown::OnNextFrame);
    // With a report, frames are run one at a time until the main scene is shown, and each is
    // reported after it was presented. Without one, the loop below is skipped.
    game.Start();
    while (report && !report->MainSceneShown() && window->RunFrame()) report->FramePresented();
    // Also right when the player quit during the loop above: the quit flag stays set, so Run goes
    // directly to quitting the game.
    return window->Run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "heartline: %s\n", error.what());
    return 1;
  }
}
