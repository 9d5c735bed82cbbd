#include "tools/sim/player/PlayerSimulation.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "engine/data/Format.h"
#include "engine/log/Log.h"
#include "game/analytics/AnalyticsController.h"
#include "game/characters/ButtonStatus.h"
#include "game/characters/CharacterMessages.h"
#include "game/characters/GalleryContentStatus.h"
#include "game/characters/NpcController.h"
#include "game/core/AnalyticEventMessage.h"
#include "game/core/CoreMessages.h"
#include "game/core/ResourceManager.h"
#include "game/core/StartupMessages.h"
#include "game/core/TypedStorage.h"
#include "game/dialogue/DialogueDataProvider.h"
#include "game/startup/ScreensListener.h"
#include "server/Server.h"
#include "tools/sim/player/Bot.h"

namespace sim {
namespace {

constexpr double Day = 86400;
// The sessions of a day fall in its first sixteen hours: the player's waking hours, from `start`.
constexpr double WakingHours = 16 * 3600;
// Game time the boot may take, and that the bot may wait with nothing to tap, before it counts as stuck.
constexpr double BootLimit = 120;
constexpr double StuckLimit = 60;
// Back at the hub with nothing to do, the player looks this long (an offer may still open) before leaving.
constexpr double LookAround = 3;
// Frames while something animates; the game's animations and timers go by time, not by frames.
constexpr double BusyFrame = 0.25;

// A request to `baseUrl` as the server reads it off a connection, and its answer as the game reads it.
engine::HttpHandler HandOver(server::Server& server, std::string baseUrl) {
  return [&server, baseUrl = std::move(baseUrl)](const engine::HttpRequest& sent) {
    const std::string_view target = std::string_view(sent.url).substr(baseUrl.size());
    const auto question = target.find('?');
    server::Request request{.method = sent.method, .path = std::string(target.substr(0, question))};
    if (request.path.empty()) request.path = "/";
    if (question != std::string_view::npos) request.query = target.substr(question + 1);
    for (const auto& [name, value] : sent.headers) request.headers.push_back({name, value});
    if (sent.method != "GET") request.body = sent.body;
    server::Response answered = server.AnswerInProcess(std::move(request));
    engine::HttpResponse response;
    response.status = answered.status;
    if (!answered.contentType.empty()) response.headers.emplace_back("Content-Type", answered.contentType);
    for (auto& header : answered.headers) response.headers.emplace_back(std::move(header.name), std::move(header.value));
    response.headers.emplace_back("Content-Length", std::to_string(answered.body.size()));
    response.body = std::move(answered.body);
    return response;
  };
}

}  // namespace

struct PlayerSimulation::Impl {
  explicit Impl(PlayerSetup s);

  SimulatedTime TimeAt(double gameTime) const {
    return setup.start + std::chrono::duration_cast<SimulatedTime::duration>(std::chrono::duration<double>(gameTime));
  }
  void Follow(double gameTime) {
    if (setup.followClock) setup.followClock(TimeAt(gameTime));
  }
  double Now() { return game.Loop().Time(); }
  // One frame of `seconds`; the server is told the time the frame reaches before it runs.
  void Frame(double seconds);
  // A frame while waiting: a short one while something animates, else up to the next timer.
  void IdleFrame(double until);
  void Boot();
  void Leave();
  void Return();
  // In the background (a phone's app not in use) up to `gameTime`, in one long frame.
  void PassTime(double gameTime);
  void PlaySession(double length);
  std::vector<double> SessionStarts(double dayStart);
  void Watch();
  void Record(DayRecord& record);

  PlayerSetup setup;
  std::mt19937_64 random;
  Game game;
  Bot bot;
  bool foreground = true;
  bool finished = false;
  DayRecord today;
  engine::DisposableBag watching;
};

namespace {

GameOptions OptionsFor(const PlayerSetup& setup) {
  GameOptions options;
  options.contentDir = setup.contentDir;
  options.dataDir = setup.dataDir;
  options.serverUrl = setup.serverUrl;
  options.wheelSeed = static_cast<std::uint32_t>(setup.seed ^ (setup.seed >> 32));
  return options;
}

}  // namespace

PlayerSimulation::Impl::Impl(PlayerSetup s)
    : setup(std::move(s)), random(setup.seed), game(OptionsFor(setup)), bot(game, setup.policy, random) {
  if (setup.serverUrl.empty()) throw std::invalid_argument("a simulated player needs a server address");
  // Many players log far too much to read: the console keeps warnings and errors (Log::ErrorCount counts them).
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  if (setup.inProcessServer) {
    game.Get<engine::HttpClient>().AnswerLocally(setup.serverUrl, HandOver(*setup.inProcessServer, setup.serverUrl));
  }
  Watch();
  Boot();
}

void PlayerSimulation::Impl::Frame(double seconds) {
  Follow(Now() + seconds);
  game.Loop().Advance(seconds, seconds);
  Follow(Now());
}

void PlayerSimulation::Impl::IdleFrame(double until) {
  engine::ManualFrameLoop& loop = game.Loop();
  double step = BusyFrame;
  if (!loop.Busy()) {
    const std::optional<double> wake = loop.NextWakeTime();
    if (wake && *wake > Now()) step = *wake - Now();
  }
  Frame(std::max(std::min(step, until - Now()), BusyFrame));
}

void PlayerSimulation::Impl::Boot() {
  bool booted = false;
  engine::DisposableBag boot;
  boot += game.Bus().Subscribe<ShowPrivacyPolicyPopup>([&](const ShowPrivacyPolicyPopup&) { booted = true; });
  boot += game.Bus().Subscribe<LoadMainSceneMessage>([&](const LoadMainSceneMessage&) { booted = true; });
  Follow(0);
  game.Start();
  if (!game.AdvanceUntil([&] { return booted; }, BootLimit, [&] { Frame(Game::FrameStep); })) {
    throw std::runtime_error(engine::Format("the simulated player's game did not boot within {0} s", BootLimit));
  }
  // The player looks at the first screen until the start's events are sent. Logged before the
  // game knew the server's time, they are dated when they go, from the loop's time; going in the
  // first long frame after the app went away, they would be dated by the ticks counted so far
  // against the frame's end, the whole time away too early.
  const auto& analytics = game.Get<AnalyticsController>().Client();
  game.AdvanceUntil([&] { return analytics.IsIdle(); }, BootLimit, [&] { Frame(BusyFrame); });
}

void PlayerSimulation::Impl::Leave() {
  if (!foreground) return;
  game.Get<ScreensListener>().OnApplicationFocus(false);
  Frame(Game::FrameStep);  // the game's own reaction to losing focus
  foreground = false;
}

void PlayerSimulation::Impl::Return() {
  if (foreground) return;
  game.Get<ScreensListener>().OnApplicationFocus(true);
  foreground = true;
  Frame(Game::FrameStep);  // the server's time is fetched again
}

void PlayerSimulation::Impl::PassTime(double gameTime) {
  if (gameTime <= Now()) return;
  Leave();
  Frame(gameTime - Now());
}

void PlayerSimulation::Impl::PlaySession(double length) {
  Return();
  bot.StartSession();
  const double end = Now() + length;
  double waitingSince = Now();
  double idleSince = -1;
  while (Now() < end) {
    const Bot::Step step = bot.Act();
    if (step == Bot::Step::Tapped) {
      waitingSince = Now();
      idleSince = -1;
      Frame(BusyFrame);  // the tap's effect shows in the next frame
      continue;
    }
    if (step == Bot::Step::Done) {
      if (idleSince < 0) idleSince = Now();
      if (Now() - idleSince >= LookAround && !game.Loop().Busy()) break;
    } else if (Now() - waitingSince > StuckLimit) {
      engine::Log::Warning(engine::Format("The simulated player {0} found nothing to tap for {1} s and leaves ({2})",
                                          setup.player, StuckLimit, bot.Showing()));
      break;
    } else {
      idleSince = -1;
    }
    IdleFrame(end);
  }
  Leave();
}

std::vector<double> PlayerSimulation::Impl::SessionStarts(double dayStart) {
  const int sessions = std::max(setup.policy.sessionsPerDay, 0);
  std::vector<double> starts;
  if (sessions == 0) return starts;
  const double slot = WakingHours / sessions;
  const double length = setup.policy.sessionMinutes * 60;
  for (int i = 0; i < sessions; ++i) {
    const double latest = std::max(slot - length, 0.0);
    starts.push_back(dayStart + i * slot + std::uniform_real_distribution<double>(0, latest)(random));
  }
  return starts;
}

void PlayerSimulation::Impl::Watch() {
  engine::Bus& bus = game.Bus();
  watching += bus.Subscribe<ResourceEarnedMessage>([this](const ResourceEarnedMessage& m) {
    if (m.type == ResourceType::Money) today.moneyEarned += m.count;
    if (m.type == ResourceType::Crystals) today.crystalsEarned += m.count;
  });
  watching += bus.Subscribe<ResourceWastedMessage>([this](const ResourceWastedMessage& m) {
    if (m.type == ResourceType::Money) today.moneySpent += m.count;
    if (m.type == ResourceType::Crystals) today.crystalsSpent += m.count;
  });
  watching += bus.Subscribe<UpgradedBought>([this](const UpgradedBought&) { ++today.giftsBought; });
  watching += bus.Subscribe<AnalyticEventMessage>([this](const AnalyticEventMessage& m) {
    if (m.analyticEventType == AnalyticEventType::RouletteStart) ++today.spins;
  });
}

void PlayerSimulation::Impl::Record(DayRecord& record) {
  const auto& wallet = game.Get<ResourceManager>();
  record.money = wallet.Dollars();
  record.crystals = wallet.Crystals();
  record.energy = wallet.Energy();
  const auto& characters = game.Get<NpcController>();
  const IntStorage<std::string> nodes(game.Bus(), "");
  record.nodesReached = 0;
  record.photosUnlocked = 0;
  for (const NpcSettings& character : characters.GetNpcSettings()) {
    record.nodesReached += nodes.Get(DialogueDataProvider::CurrentNodeKey + character.id);
    for (const auto& item : characters.GetCharacterContent(character.id)) {
      if (item.Status == GalleryContentStatus::Open) ++record.photosUnlocked;
    }
  }
  record.firstCharacterFinished = false;
  if (!characters.GetNpcSettings().empty()) {
    const NpcSettings& first = characters.GetNpcSettings().front();
    bool finished = true;
    for (const IUpgradeGroup* group : first.Upgrades()) {
      for (const UpgradeItem& item : group->Upgrades()) {
        finished = finished && characters.GetUpgradeElementStatus(item.caption) == static_cast<int>(ButtonStatus::Bought);
      }
    }
    for (const auto& item : characters.GetCharacterContent(first.id)) {
      finished = finished && item.Status == GalleryContentStatus::Open;
    }
    record.firstCharacterFinished = finished;
  }
  record.waitingFor = bot.WaitingFor();
}

PlayerSimulation::PlayerSimulation(PlayerSetup setup) : _impl(std::make_unique<Impl>(std::move(setup))) {}

PlayerSimulation::~PlayerSimulation() = default;

DayRecord PlayerSimulation::PlayDay(int day) {
  Impl& p = *_impl;
  if (p.finished) throw std::logic_error("the simulated player has quit");
  const double dayStart = (day - 1) * Day;
  p.today = DayRecord{};
  p.today.player = p.setup.player;
  p.today.day = day;
  // The night before passes now, so the last day's record and the quit come right after its last
  // session; what the night brings (a prize landing after the app went away) counts for today.
  p.PassTime(dayStart);
  p.today.played = std::bernoulli_distribution(std::clamp(p.setup.policy.returnChance, 0.0, 1.0))(p.random);
  if (p.today.played) {
    for (const double start : p.SessionStarts(dayStart)) {
      p.PassTime(start);
      p.PlaySession(p.setup.policy.sessionMinutes * 60);
    }
  }
  DayRecord record = p.today;
  p.Record(record);
  return record;
}

void PlayerSimulation::Finish() {
  Impl& p = *_impl;
  if (std::exchange(p.finished, true)) return;
  if (!p.game.Quit(Game::QuitWait, [&] { p.Frame(Game::FrameStep); })) {
    engine::Log::Error(engine::Format("simulated player {0}: the save or the analytics events were left unsent",
                                      p.setup.player));
  }
}

}  // namespace sim
