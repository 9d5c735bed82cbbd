// The game in its real window on the real clock, as a player has it: a returning player goes from
// the hub to the lucky wheel, holds the spin button for auto-spin, and every frame of the next
// minute is timed (the game's update, the drawing and the present, without the wait for the next
// frame). Prints the frames, their mean, p99 and worst time and how many missed a 60 Hz refresh.
// Needs a display: scripts/bench-window runs it under Xvfb.
#include <CLI/CLI.hpp>
#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/Summary.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Pointer.h"
#include "game/app/Game.h"
#include "game/app/WindowMode.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserStorage.h"
#include "game/core/UserStorageJson.h"
#include "game/startup/MainSceneLoader.h"
#include "protocol/TutorialType.h"
#include "game/wheel/WheelManager.h"
#include "game/wheel/WheelMessages.h"
#include "server/Server.h"

namespace {

using Clock = std::chrono::steady_clock;
// In seconds, like the frame times it is compared with. It is both the limit for a missed frame
// and the divisor of the summary row.
constexpr double Budget = 1.0 / 60;  // a 60 Hz refresh

// Owns a temporary folder for as long as the object lives. Run declares it before the server and
// the game, so it is destroyed after them and the folder is removed once both have gone.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "heartline-window-run-XXXXXX").string();
    _dir = mkdtemp(name.data());
  }
  ~ScratchFolder() { std::filesystem::remove_all(_dir); }
  const std::filesystem::path& Path() const { return _dir; }

 private:
  std::filesystem::path _dir;
};

// A returning player: the privacy policy accepted, the hub's tutorial done and energy for a long
// auto-spin.
UserStorage ReturningPlayer() {
  UserStorage save;
  save.intValues[std::string("_") + MainSceneLoader::PrivacyPolicyStatusKey + "_"] = 1;
  // The finished steps are listed by name, so a step added to the enum is not marked here until it
  // is added to this list.
  for (TutorialType step : {TutorialType::Greeting, TutorialType::ChooseGirl, TutorialType::MainUpgradeButton,
                            TutorialType::MainGalleryButton, TutorialType::MainRouletteButton,
                            TutorialType::RouletteSpinButton}) {
    save.intValues["tutorial_" + std::string(ToString(step)) + "_"] = 1;
  }
  save.resourcesValues = {{ResourceType::Money, 500}, {ResourceType::Crystals, 20}, {ResourceType::Energy, 100000}};
  return save;
}

// A first run on the manual clock makes the player on the server; their save is then replaced, as
// an upload would replace it.
void MakeReturningPlayer(const GameOptions& options) {
  // Both variables are filled by the callbacks below and declared outside the block, because the
  // token is needed for the upload after the first game has gone.
  std::string token;
  bool asked = false;
  {
    Game game(options);
    // Declared after the game, so the subscriptions end before the bus they belong to is
    // destroyed.
    engine::DisposableBag watching;
    watching += game.Bus().Subscribe<HandshakeRequest>([&](const HandshakeRequest& m) {
      const auto payload = nlohmann::json::parse(m.message, nullptr, false);
      if (payload.is_object()) token = payload.value("token", "");
    });
    watching += game.Bus().Subscribe<ShowPrivacyPolicyPopup>([&](const ShowPrivacyPolicyPopup&) { asked = true; });
    game.Start();
    // The popup alone is not enough: without a token from the handshake, the upload below could
    // not be authorised. The 120 is in game seconds, so a good boot takes far less real time.
    if (!game.AdvanceUntil([&] { return asked; }, 120) || token.empty()) throw std::runtime_error("the first run did not boot");
    game.Quit();
  }
  // The first game and its loop are gone by now, so the upload runs on a small loop and clock of
  // its own.
  engine::ManualClock clock;
  engine::ManualFrameLoop loop(clock);
  engine::HttpClient http(loop);
  http.SetInstantDelivery(true);
  std::optional<engine::HttpResponse> answer;
  // The save travels as JSON text inside a JSON string, so it is encoded twice: once by ToJsonText
  // and once more when the envelope is dumped.
  const nlohmann::json envelope = {{"state", ToJsonText(ReturningPlayer())}};
  engine::HttpCall call = http.Send({.method = "POST",
                                     .url = options.serverUrl + "/v1/save",
                                     .headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + token}},
                                     .body = envelope.dump()},
                                    [&](const engine::HttpResponse& r) { answer = r; });
  // Only one frame is run for the answer. A request still unanswered after it is treated like one
  // the server refused.
  loop.RunFrame();
  if (!answer || !answer->Succeeded()) throw std::runtime_error("the returning player's save was not stored");
}

// Runs real frames until `done` holds; false after `seconds` of real time.
bool RunUntil(WindowMode& window, const std::function<bool()>& done, double seconds) {
  // The steady clock counts whole ticks, so a span in fractional seconds needs an explicit cast
  // before it can be added.
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  // The condition is tested before the deadline and before any frame: one that already holds costs
  // no frame, and one that comes true in the last frame still counts. False can also mean that the
  // window stopped running frames, not just that time ran out.
  while (!done()) {
    if (Clock::now() > end || !window.RunFrame()) return false;
  }
  return true;
}

engine::Vec2 Centre(const engine::Node& node) {
  const engine::Rect rect = node.WorldRect();
  return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}

// The button at `path` is shown and nothing covers it.
bool Reachable(engine::Node& canvas, const std::string& path) {
  engine::Node* node = canvas.Find(path);
  // The null check has to come first, and the hit test must return this same node, so a button
  // covered by another one is not reachable yet.
  return node && node->ActiveInHierarchy() && engine::ButtonAt(canvas, Centre(*node)) == node;
}

// Nearest-rank percentile on a sorted copy, so the caller's frames keep their order. For 150
// values and 0.99, the rank is ceil(148.5) = 149, which is index 148. The values must not be
// empty; Run throws before calling this when no frame was recorded.
double Percentile(std::vector<double> values, double fraction) {
  std::ranges::sort(values);
  const auto index = static_cast<std::size_t>(std::ceil(fraction * values.size())) - 1;
  return values[std::min(index, values.size() - 1)];
}

int Run(const std::filesystem::path& contentDir, double seconds) {
  const ScratchFolder scratch;
  server::ServerOptions serverOptions;
  serverOptions.db = "sqlite:" + (scratch.Path() / "server.db").string();
  serverOptions.content = contentDir;
  server::Server server(serverOptions);
  // The server has to be running before the options are built, since they take its base URL.
  server.Start();
  const GameOptions options{.contentDir = contentDir, .dataDir = scratch.Path() / "data", .serverUrl = server.BaseUrl()};
  // Has to finish before the window's game is constructed, because both games use the same data
  // folder and the same player on the server.
  MakeReturningPlayer(options);

  Game game(WindowMode::WithDevices(options));
  const std::unique_ptr<WindowMode> window = WindowMode::Open(game);
  if (!window) {
    std::fprintf(stderr, "window run: no display (scripts/bench-window runs it under Xvfb)\n");
    // A missing display gets its own exit code, so a calling script can tell it from a run that
    // failed, which gives 1.
    return NoWindowExitCode;
  }
  game.Start();
  engine::Node& canvas = game.Canvas();
  if (!RunUntil(*window, [&] { return Reachable(canvas, "Main/rouletteButton"); }, 60)) {
    throw std::runtime_error("the hub's wheel button never showed");
  }
  engine::Pointer finger(canvas);
  // Find is dereferenced without a check because the wait above has just seen the node, and no
  // frame has run since.
  finger.Down(Centre(*canvas.Find("Main/rouletteButton")));
  finger.Up(Centre(*canvas.Find("Main/rouletteButton")));
  if (!RunUntil(*window, [&] { return Reachable(canvas, "LuckyWheel//TurnButton"); }, 10)) {
    throw std::runtime_error("the wheel's spin button never showed");
  }
  // A finger held on the spin button past the hold time and lifted: auto-spin.
  const engine::Vec2 spin = Centre(*canvas.Find("LuckyWheel//TurnButton"));
  finger.Down(spin);
  // The 0.2 s margin puts the lift clearly past the hold time. If the hold time were 1 s, the
  // finger would lift after about 1200 ms.
  const Clock::time_point lift = Clock::now() + std::chrono::milliseconds(static_cast<int>((WheelManager::MaxHoldTime + 0.2) * 1000));
  RunUntil(*window, [&] { return Clock::now() >= lift; }, 5);
  finger.Up(spin);

  // Counting starts after the finger is lifted, so prizes presented before the timed stretch are
  // left out.
  int prizes = 0;
  const engine::Subscription counting =
      game.Bus().Subscribe<RouletteRewardMessage>([&](const RouletteRewardMessage&) { ++prizes; });
  std::vector<double> frames;
  const Clock::time_point start = Clock::now();
  // The time is checked between frames, so the last frame may end a little after the limit. A
  // window that stops running frames ends the loop early, and the figures then cover the frames
  // recorded up to that point.
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds && window->RunFrame()) {
    frames.push_back(window->LastFrameSeconds());
  }
  // Taken before quitting, so the shutdown does not lower the frames per second. It includes the
  // waits between frames, which the recorded frame times leave out.
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  // The callback keeps the window running while the game shuts down; these frames are not
  // recorded.
  game.Quit(Game::QuitWait, [&] { window->RunFrame(); });
  // Everything below needs at least one frame: the mean divides by the count, and the worst time
  // dereferences the result of max_element.
  if (frames.empty()) throw std::runtime_error("no frame ran");

  const double mean = std::accumulate(frames.begin(), frames.end(), 0.0) / frames.size();
  const double p99 = Percentile(frames, 0.99);
  const double worst = *std::ranges::max_element(frames);
  const auto missed = std::ranges::count_if(frames, [](double f) { return f > Budget; });
  std::printf("Window run: the wheel's auto-spin, %.0f s on the real clock, SDL render driver \"%s\", video \"%s\"\n",
              elapsed, window->Renderer().DriverName().c_str(), SDL_GetCurrentVideoDriver());
  std::printf("%-28s %10s\n", "", "value");
  std::printf("%-28s %10zu\n", "frames", frames.size());
  std::printf("%-28s %10.1f\n", "frames a second", frames.size() / elapsed);
  std::printf("%-28s %10d\n", "prizes presented", prizes);
  std::printf("%-28s %8.2f ms\n", "mean frame", mean * 1000);
  std::printf("%-28s %8.2f ms\n", "p99 frame", p99 * 1000);
  std::printf("%-28s %8.2f ms\n", "worst frame", worst * 1000);
  std::printf("%-28s %10td\n", "frames over 16.7 ms", missed);
  char detail[160];
  std::snprintf(detail, sizeof detail, "worst %.2f ms, p99 %.2f ms, %td of %zu frames over 16.7 ms", worst * 1000,
                p99 * 1000, missed, frames.size());
  // The row holds a ratio to the budget: a worst frame of 25 ms gives 1.5, above the goal of at
  // most 1.0, while 10 ms gives 0.6.
  AddSummaryRow("wheel auto-spin window frame, worst / 16.7 ms", worst / Budget, SummaryGoal::AtMost, 1.0, detail);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Times every frame of the wheel's auto-spin in the game's window"};
  std::filesystem::path contentDir = HEARTLINE_CONTENT_DIR;
  double seconds = 60;
  app.add_option("--content", contentDir, "folder of the authored content")->check(CLI::ExistingDirectory);
  app.add_option("--seconds", seconds, "how long auto-spin is timed")->check(CLI::PositiveNumber);
  // This macro returns from main by itself on bad arguments or a request for help, so Run is not
  // reached in those cases.
  CLI11_PARSE(app, argc, argv);
  try {
    return Run(contentDir, seconds);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "window run: %s\n", error.what());
    return 1;
  }
}
