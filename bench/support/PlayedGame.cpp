/*
 * Boots a game for benchmarks in two passes over one temporary folder: the first run yields a user
 * id, a save is written under that id, and the second run plays it up to the hub. Callers then
 * drive the game one frame at a time or through finger actions, which first wait for their node
 * and check that a hit test reaches it. A booted game can also be shared between benchmarks that
 * ask for the same moment, so the boot is repeated only when the moment changes.
 */
#include "bench/support/PlayedGame.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/ui/HitTest.h"
#include "game/core/LocalSave.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserStorage.h"
#include "game/core/UserStorageJson.h"
#include "game/startup/MainSceneLoader.h"
#include "protocol/TutorialType.h"

namespace {

constexpr double BootLimit = 120.0;  // game seconds

// Past the privacy policy and every tutorial step, with wallets no benchmark run empties.
UserStorage SaveOfAReturningPlayer() {
  UserStorage save;
  save.intValues[std::string("_") + MainSceneLoader::PrivacyPolicyStatusKey + "_"] = 1;
  // The loop walks the enum's numeric values, so it relies on the steps lying without gaps between
  // Greeting and RouletteSpinButton. A step declared after RouletteSpinButton would stay unmarked.
  const int last = static_cast<int>(TutorialType::RouletteSpinButton);
  for (int step = static_cast<int>(TutorialType::Greeting); step <= last; ++step) {
    save.intValues["tutorial_" + std::string(ToString(static_cast<TutorialType>(step))) + "_"] = 1;
  }
  save.resourcesValues[ResourceType::Money] = 100'000'000;
  save.resourcesValues[ResourceType::Crystals] = 100'000'000;
  save.resourcesValues[ResourceType::Energy] = 100'000'000;
  return save;
}

std::filesystem::path MadeTempFolder() {
  // mkdtemp overwrites the X's in place, so the pattern has to be a mutable string, and afterwards
  // it holds the name of the folder that was made.
  std::string pattern = (std::filesystem::temp_directory_path() / "heartline-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

struct Shared {
  std::unique_ptr<PlayedGame> game;
  std::string moment;
};
Shared& TheShared() {
  static Shared shared;
  return shared;
}

}  // namespace

PlayedGame& PlayedGame::At(const std::string& moment, const std::function<void(PlayedGame&)>& goTo) {
  Shared& shared = TheShared();
  if (!shared.game || shared.moment != moment) {
    // The old game is destroyed before the new one is built, so two shared games never exist at
    // once.
    EndShared();
    shared.game = std::make_unique<PlayedGame>();
    goTo(*shared.game);
    // Recorded only once goTo has returned. If it throws, the moment stays cleared, and the next
    // call for a named moment builds a fresh game instead of handing out one stopped halfway.
    shared.moment = moment;
  }
  return *shared.game;
}

void PlayedGame::EndShared() {
  TheShared().game.reset();
  TheShared().moment.clear();
}

PlayedGame::PlayedGame() : _folder(MadeTempFolder()) { BootReturningPlayer(); }

PlayedGame::~PlayedGame() {
  // The finger works on the game's canvas and so goes first. The game goes before its data folder
  // is removed, and the error_code overload reports a failed removal instead of throwing out of
  // the destructor.
  _finger.reset();
  _game.reset();
  std::error_code ignored;
  std::filesystem::remove_all(_folder, ignored);
}

// The first boot signs the player in; the record kept on the device, never acknowledged by the
// server, is what the second boot uploads and plays.
void PlayedGame::BootReturningPlayer() {
  const GameOptions options{.contentDir = HEARTLINE_CONTENT_DIR, .dataDir = _folder / "data"};
  std::string userId;
  {
    Game first(options);
    engine::Subscription handshake = first.Bus().Subscribe<HandshakeRequest>([&userId](const HandshakeRequest& m) {
      // With exceptions turned off, malformed text parses to a discarded value that is no object,
      // so userId stays empty and the wait goes on.
      const auto payload = nlohmann::json::parse(m.message, nullptr, false);
      if (payload.is_object()) userId = payload.value("user_id", "");
    });
    bool asked = false;
    engine::Subscription privacy =
        first.Bus().Subscribe<ShowPrivacyPolicyPopup>([&asked](const ShowPrivacyPolicyPopup&) { asked = true; });
    first.Start();
    if (!first.AdvanceUntil([&] { return asked && !userId.empty(); }, BootLimit)) {
      throw std::runtime_error("the first boot never reached the privacy policy");
    }
    first.Quit();
  }
  // Written after the first game has been destroyed, so that game can no longer touch the record,
  // and before the second one starts on the same data folder.
  LocalSave(options.dataDir / LocalSave::FileName).Write(userId, ToJsonText(SaveOfAReturningPlayer()), false);

  _game = std::make_unique<Game>(options);
  _finger = std::make_unique<engine::Pointer>(_game->Canvas());
  bool loaded = false;
  // Subscribed before Start, so a message sent during the start is not missed.
  engine::Subscription main =
      _game->Bus().Subscribe<LoadMainSceneMessage>([&loaded](const LoadMainSceneMessage&) { loaded = true; });
  _game->Start();
  if (!_game->AdvanceUntil([&loaded] { return loaded; }, BootLimit)) {
    throw std::runtime_error("the returning player's boot never reached the hub");
  }
  WaitShown("Main/characterButton");
  _game->Advance(1);  // the hub's first frames have shown what they show on arrival
}

engine::DrawList PlayedGame::Update() {
  _game->Loop().Advance(Game::FrameStep, Game::FrameStep);
  return _game->Canvas().Render();
}

bool PlayedGame::Shown(const std::string& path) {
  const engine::Node* node = _game->Canvas().Find(path);
  return node && node->ActiveInHierarchy();
}

void PlayedGame::WaitShown(const std::string& path, double timeout) {
  // The path is looked up again on every check, so a node created during the wait is found too.
  if (!_game->AdvanceUntil([&] { return Shown(path); }, timeout)) throw std::runtime_error("never shown: " + path);
}

engine::Vec2 PlayedGame::ReachableCentre(const std::string& path) {
  WaitShown(path);
  engine::Node& node = *_game->Canvas().Find(path);
  const engine::Rect rect = node.WorldRect();
  const engine::Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
  // The hit test must return this very node: the path has to name the button itself, and a button
  // covered by another one counts as unreachable.
  if (engine::ButtonAt(_game->Canvas(), centre) != &node) throw std::runtime_error("not reachable: " + path);
  return centre;
}

void PlayedGame::TapWhenShown(const std::string& path) {
  const engine::Vec2 centre = ReachableCentre(path);
  _finger->Down(centre);
  _finger->Up(centre);
}

void PlayedGame::HoldWhenShown(const std::string& path, double seconds) {
  const engine::Vec2 centre = ReachableCentre(path);
  _finger->Down(centre);
  _game->Advance(seconds);
  // Lifts at the point that was pressed, even if the node has moved or gone during the hold.
  _finger->Up(centre);
}
