#include "game/app/Game.h"

#include <chrono>
#include <utility>

#include "engine/audio/SilentAudioPlayer.h"
#include "engine/log/Log.h"
#include "engine/platform/KestroSdk.h"
#include "game/analytics/AnalyticsController.h"
#include "game/app/BootLog.h"
#include "game/app/Scenes.h"
#include "game/app/ScreenTemplates.h"
#include "game/bank/RemoteShopLoader.h"
#include "game/bank/RewardClaimController.h"
#include "game/cheats/CheatMenuOpener.h"
#include "game/core/LocalSave.h"
#include "game/core/StartupMessages.h"
#include "game/core/UserStorageLoader.h"
#include "game/screens/AudioController.h"
#include "game/screens/LocalizationProvider.h"
#include "game/startup/Composition.h"
#include "game/core/DataTimeLoader.h"
#include "game/core/GameSettings.h"
#include "game/startup/InternetConnectionChecker.h"
#include "game/startup/InternetConnectionPopup.h"
#include "game/startup/KestroAndroidSDKInitializer.h"
#include "game/startup/LoadCanvas.h"
#include "game/startup/PreLoader.h"
#include "game/startup/PrivacyPoliticsPopup.h"
#include "game/startup/ScreensListener.h"
#include "game/wheel/WheelScreen.h"
#include "server/Server.h"

namespace {

// The data folder exists before anything keeps a file in it.
const std::filesystem::path& MadeFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

struct Game::Session {
  Session(engine::HttpClient& http, engine::Preferences& preferences, const std::string& serverUrl)
      : sdk(http, preferences, serverUrl) {}

  engine::KestroSdk sdk;
  engine::Registry registry;
  Scenes scenes{registry};  // its objects go first, before the services they use
  engine::Subscription restartRequest;
  bool restarting = false;
  engine::TimerHandle restartWait;
  engine::Subscription showStartScene;
  engine::RoutineHandle startScene;
};

Game::Game(const GameOptions& options)
    : _options(options),
      _server(options.serverUrl.empty() ? StartServer(options) : nullptr),
      _address{_server ? _server->BaseUrl() : options.serverUrl},
      _preferences(MadeFolder(options.dataDir) / "Preferences.json"),
      _audio(options.audio ? options.audio : std::make_shared<engine::SilentAudioPlayer>()),
      _browser(options.browser ? options.browser : std::make_shared<engine::RecordingBrowserOpener>()) {
  _loop.SetErrorHandler([](const std::string& message) { engine::Log::Error(message); });
  _http.SetInstantDelivery(options.instantNetwork);
  BootSession();
}

Game::~Game() = default;  // here, where the server's type is known

engine::Registry& Game::Registry() { return _session->registry; }

std::unique_ptr<server::Server> Game::StartServer(const GameOptions& options) {
  server::ServerOptions serverOptions;
  serverOptions.bind = "127.0.0.1";
  serverOptions.port = 0;
  serverOptions.db = "sqlite:" + (MadeFolder(options.dataDir) / "heartline.db").string();
  serverOptions.content = options.contentDir;
  serverOptions.dev = options.dev;
  auto server = std::make_unique<server::Server>(serverOptions);
  server->Start();
  return server;
}

void Game::BootSession() {
  _session = std::make_unique<Session>(_http, _preferences, _address.baseUrl);
  ++_sessionCount;
  engine::Registry& registry = Registry();
  registry.BindExternal(registry);
  registry.BindExternal<engine::FrameLoop>(_loop);
  registry.BindExternal(_http);
  registry.BindExternal(_preferences);
  registry.BindExternal(_session->sdk);
  registry.BindExternal<engine::AudioPlayer>(*_audio);
  registry.BindExternal<engine::BrowserOpener>(*_browser);
  registry.BindExternal(_swipes);
  _session->scenes.slotsSeed = _options.slotsSeed;
  registry.BindExternal<SceneLoader>(_session->scenes);
  registry.Bind(_address);
  registry.Bind(LocalSave(_options.dataDir / LocalSave::FileName));
  ComposeGame(registry, _options.contentDir);
  // The boot views speak the default language until the save, read at loading, names the player's.
  LocalizationProvider::ParseLocalizations();
  if (!_canvas) {
    _canvas = std::make_unique<engine::Canvas>(
        "Canvas", Get<GameSettings>().orientationType == OrientationType::Horizontal ? engine::kLandscapeCanvas
                                                                                      : engine::kPortraitCanvas);
  }
  registry.BindExternal(*_canvas);
  registry.Bind(registry.Create<BootLog>());
  CreateFirstScene();
  _session->restartRequest =
      Bus().Subscribe<RestartSessionRequest>([this](const RestartSessionRequest&) { OnRestartRequest(); });
  ShowStartScene();
}

// The scene "Main" loads with the boot; any other start scene goes over it once the boot releases
// the game, so that its back leads to the hub.
void Game::ShowStartScene() {
  if (_options.scene == "Main") return;
  _session->showStartScene = Bus().Subscribe<LoadMainSceneMessage>([this](const LoadMainSceneMessage&) {
    _session->startScene = _loop.Start(_session->scenes.LoadSceneAsync(_options.scene));
  });
}

// Everything is made (and injected) before anything starts, as a scene's objects are. The views
// stack in the order they are made: the loading view, the sign-in overlay, the no-connection popup.
void Game::CreateFirstScene() {
  engine::Registry& registry = Registry();
  LoadCanvas& loadCanvas = registry.Bind(registry.Create<LoadCanvas>());
  registry.Inject(*loadCanvas.PrivacyPopup(), &PrivacyPoliticsPopup::Construct);
  registry.Bind(registry.Create<ScreensListener>());
  AudioController& audio = registry.Bind(std::make_unique<AudioController>(
      Bus(), Get<engine::AudioPlayer>(), ReadAudioControllerSounds(_options.contentDir)));
  registry.Inject(audio, &AudioController::Construct);
  registry.Bind(registry.Create<DataTimeLoader>());
  registry.Bind(registry.Create<InternetConnectionChecker>());
  registry.Bind(registry.Create<KestroAndroidSDKInitializer>());
  registry.Bind(registry.Create<UserStorageLoader>());
  registry.Bind(registry.Create<RemoteShopLoader>());
  registry.Bind(registry.Create<RewardClaimController>());  // grants every claim of the run
  // The checker probes from the start, long before the other screens are made.
  ScreenTemplates& screens = registry.Add<ScreenTemplates>();
  screens.Make<InternetConnectionPopup>(registry);
  PreLoader& preLoader = registry.Bind(registry.Create<PreLoader>());
  registry.Inject(preLoader, &PreLoader::Construct);
  preLoader.screens = screens.GameScreens(_options.dev);
  preLoader.screensCreated = [this, &screens] {
    screens.Start();
    KeepBootLayersOnTop();
    SeedWheel();
    if (_options.dev) Registry().Bind(Registry().Create<CheatMenuOpener>());
  };
}

// The screens made at loading went on top of the canvas; the boot's own views go back above them.
void Game::KeepBootLayersOnTop() {
  engine::Node* layers[] = {Get<LoadCanvas>().Root(), &Get<KestroAndroidSDKInitializer>().content,
                            &Get<ScreenTemplates>().Find(ScreenId::InternetConnection)->content};
  for (engine::Node* layer : layers) {
    if (layer) layer->SetAsLastSibling();
  }
}

void Game::SeedWheel() {
  if (!_options.wheelSeed) return;
  auto& wheel = dynamic_cast<WheelScreen&>(*Get<ScreenTemplates>().Find(ScreenId::LuckyWheel));
  wheel.wheelManager.Seed(*_options.wheelSeed);
}

void Game::Start() {
  Get<ScreenTemplates>().Start();
  Get<DataTimeLoader>().Start();
  Get<KestroAndroidSDKInitializer>().Start();
  Get<RemoteShopLoader>().Start();
  Get<InternetConnectionChecker>().Start();
  Get<PreLoader>().Start();
}

void Game::PressKey(const std::string& name) { Bus().Publish(KeyPressedMessage{name}); }

void Game::Advance(double seconds) { _loop.Advance(seconds, FrameStep); }

bool Game::AdvanceUntil(const std::function<bool()>& done, double maxSeconds,
                        const std::function<void()>& runFrame) {
  const double end = _loop.Time() + maxSeconds;
  while (!done()) {
    if (_loop.Time() >= end - engine::kTimeTolerance) return false;
    if (runFrame) {
      runFrame();
    } else {
      _loop.Advance(FrameStep, FrameStep);
    }
  }
  return true;
}

bool Game::Quit(double maxSeconds, const std::function<void()>& runFrame) {
  // A process hears its quit once; asking again only waits for what is still unsent.
  if (!std::exchange(_quitting, true)) Get<ScreensListener>().OnApplicationQuit();
  // Game time stands still while an instant network waits for a hanging request: the limit holds
  // in real time as well, and no frame waits past it.
  using RealClock = std::chrono::steady_clock;
  const RealClock::time_point realEnd =
      RealClock::now() + std::chrono::duration_cast<RealClock::duration>(std::chrono::duration<double>(maxSeconds));
  _http.LimitInstantWait(realEnd);
  AdvanceUntil([&] { return EverythingSent() || RealClock::now() >= realEnd; }, maxSeconds, runFrame);
  _http.LimitInstantWait(RealClock::time_point::max());
  Get<LocalSave>().Wait();  // the process may end right after
  return EverythingSent();
}

bool Game::EverythingSent() {
  return !Get<UserStorageLoader>().HasUnsavedChanges() && Get<AnalyticsController>().Client().IsIdle();
}

// The save and the analytics send at once on the request; the restart waits for them (a server
// that is away delays it: the uploads retry) and happens between frames.
void Game::OnRestartRequest() {
  if (std::exchange(_session->restarting, true)) return;
  engine::Log::Info("The session starts again once the save is on the server");
  _session->restartWait = _loop.OnFrame([this] {
    if (!EverythingSent()) return;
    _session->restartWait.Cancel();
    _loop.Defer([this] { RestartSession(); });
  });
}

void Game::RestartSession() {
  _session.reset();
  _canvas->DestroyChildren();
  ProcessState::Reset();
  engine::Log::Info("Session restarted");
  BootSession();
  Start();
}
