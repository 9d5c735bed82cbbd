/*
 * Runs a real server and a game in one process and keeps the server alive across game runs. Boot
 * creates the game, attaches the trace and the harness's own subscriptions, and only then starts
 * it. Those subscriptions pick up the player's token and the downloaded save from bus messages.
 * StoredSave and StoreSave use that token, so they need a handshake first. Harness requests go
 * through Call, which never advances the game's clock.
 */
#include "tests/game/support/GameHarness.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/log/Log.h"
#include "engine/time/ManualFrameLoop.h"
#include "game/core/CoreMessages.h"
#include "game/core/UserStorageJson.h"
#include "game/core/StartupMessages.h"
#include "server/Server.h"

GameHarness::GameHarness(std::filesystem::path contentDir)
    : _contentDir(std::move(contentDir)), _serverDb("sqlite:" + (_temp / "server.db").string()), _dataDir(_temp / "data") {
  server::ServerOptions options;
  options.bind = "127.0.0.1";
  // Port 0 lets the system choose a free port, so the address can be read only after Start.
  options.port = 0;
  options.db = _serverDb;
  options.content = _contentDir;
  options.dev = true;
  _server = std::make_unique<server::Server>(options);
  _server->Start();
  _serverUrl = _server->BaseUrl();
}

// Members are destroyed in reverse order of declaration, so `_server` must stay declared above
// `_game`. Defining the destructor here also gives unique_ptr the complete server::Server, which
// the header only forward-declares.
GameHarness::~GameHarness() = default;  // the run goes before the server it talks to

Game& GameHarness::Boot() {
  if (_game) throw std::logic_error("GameHarness::Boot: end the running game first (Restart)");
  // Taken before the game is constructed, so WaitForLog finds lines from its construction but none
  // from an earlier run.
  _bootLogIndex = engine::Log::NextIndex();
  _downloaded.reset();
  GameOptions options = _runOptions;
  options.contentDir = _contentDir;
  options.dataDir = _dataDir;
  options.serverUrl = _serverUrl;
  _game = std::make_unique<Game>(options);
  // The trace and Watch subscribe before Start, so messages published while starting are not
  // missed.
  _trace = std::make_unique<MessageTrace>(_game->Bus());
  Watch();
  _game->Start();
  return *_game;
}

void GameHarness::Watch() {
  engine::Bus& bus = _game->Bus();
  _watching += bus.Subscribe<HandshakeRequest>([this](const HandshakeRequest& m) {
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // object and so is ignored.
    const auto payload = nlohmann::json::parse(m.message, nullptr, false);
    if (!payload.is_object()) return;
    _token = payload.value("token", "");
    _playerId = payload.value("user_id", "");
  });
  _watching += bus.Subscribe<ServerDataLoadedRequest>(
      [this](const ServerDataLoadedRequest&) { _downloaded = *UserStaticStorage::Current(); });
}

bool GameHarness::Quit() { return _game->Quit(); }

Game& GameHarness::Restart() {
  // The result is dropped here, so a test that cares about unsent changes must call Quit itself.
  // The subscriptions and trace go before the game because they are tied to its bus, and `_game`
  // must be empty or Boot throws.
  Quit();
  _watching.Dispose();
  _trace.reset();
  _game.reset();
  return Boot();
}

bool GameHarness::WaitForLog(std::string_view text, double timeout) {
  return _game->AdvanceUntil([&] { return engine::Log::Contains(text, _bootLogIndex); }, timeout);
}

std::optional<UserStorage> GameHarness::StoredSave() {
  const engine::HttpResponse answer =
      Call({.url = _serverUrl + "/v1/save", .headers = {{"Authorization", Authorization()}}});
  // The save travels as JSON text inside a JSON string, so it is parsed twice: the envelope here,
  // then the text itself. A null state means no save yet.
  const auto state = nlohmann::json::parse(answer.body).at("state");
  if (state.is_null()) return std::nullopt;
  return UserStorageFromJsonText(state.get<std::string>());
}

void GameHarness::StoreSave(const UserStorage& save) {
  const nlohmann::json envelope = {{"state", ToJsonText(save)}};
  Call({.method = "POST",
        .url = _serverUrl + "/v1/save",
        .headers = {{"Content-Type", "application/json"}, {"Authorization", Authorization()}},
        .body = envelope.dump()});
}

void GameHarness::SetServerClockOffset(std::int64_t seconds) {
  // Sends no player token, so unlike StoreSave this can be called before the first Boot.
  const nlohmann::json setting = {{"offset_seconds", seconds}};
  Call({.method = "POST",
        .url = _serverUrl + "/admin/v1/clock",
        .headers = {{"Content-Type", "application/json"}},
        .body = setting.dump()});
}

void GameHarness::RefuseAnalyticsBatches(int batches) {
  const nlohmann::json setting = {{"batches", batches}};
  Call({.method = "POST",
        .url = _serverUrl + "/admin/v1/analytics/refuse",
        .headers = {{"Content-Type", "application/json"}},
        .body = setting.dump()});
}

// Read from the server's database itself, as the studio would.
std::vector<server::StoredAnalyticsEvent> GameHarness::StoredAnalyticsEvents() const {
  const auto store = server::OpenStore(_serverDb);
  std::vector<server::StoredAnalyticsEvent> events;
  constexpr std::int64_t page = 500;
  // Each read continues from the last id of the page before, and an empty page ends the loop: 620
  // events take reads of 500, 120 and 0.
  for (auto read = store->ReadAnalyticsEvents(0, page); !read.empty(); read = store->ReadAnalyticsEvents(events.back().id, page)) {
    events.insert(events.end(), read.begin(), read.end());
  }
  return events;
}

std::string GameHarness::Authorization() const {
  if (_token.empty()) throw std::logic_error("GameHarness: no player yet (the game has not had its handshake)");
  return "Bearer " + _token;
}

// One request on a loop of its own, so the game's clock does not move.
engine::HttpResponse GameHarness::Call(engine::HttpRequest request) {
  engine::ManualClock clock;
  engine::ManualFrameLoop loop(clock);
  engine::HttpClient http(loop);
  http.SetInstantDelivery(true);
  std::optional<engine::HttpResponse> answer;
  // Built before the request is moved into Send, since the error messages below still need the
  // method and address.
  const std::string what = request.method + " " + request.url;
  engine::HttpCall call = http.Send(std::move(request), [&](const engine::HttpResponse& r) { answer = r; });
  loop.RunFrame();
  if (!answer) throw std::runtime_error(what + ": no answer");
  // Any unsuccessful answer becomes an exception, so callers can use the body without checking the
  // status.
  if (!answer->Succeeded()) throw std::runtime_error(what + ": " + answer->error + " " + answer->body);
  return *answer;
}
