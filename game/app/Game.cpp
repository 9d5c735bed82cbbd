#include "game/app/Game.h"

#include <utility>

#include "engine/audio/SilentAudioPlayer.h"
#include "engine/log/Log.h"
#include "game/analytics/AnalyticsController.h"
#include "game/app/BootLog.h"
#include "game/app/ScreenTemplates.h"
#include "game/bank/RemoteShopLoader.h"
#include "game/bank/RewardClaimController.h"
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
#include "server/Server.h"

namespace {

// The data folder exists before anything keeps a file in it.
const std::filesystem::path& MadeFolder(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

Game::Game(const GameOptions& options)
    : _options(options),
      _server(options.serverUrl.empty() ? StartServer(options) : nullptr),
      _address{_server ? _server->BaseUrl() : options.serverUrl},
      _preferences(MadeFolder(options.dataDir) / "Preferences.json"),
      _sdk(_http, _preferences, _address.baseUrl),
      _audio(options.audio ? options.audio : std::make_shared<engine::SilentAudioPlayer>()),
      _browser(options.browser ? options.browser : std::make_shared<engine::RecordingBrowserOpener>()) {
  _loop.SetErrorHandler([](const std::string& message) { engine::Log::Error(message); });
  _http.SetInstantDelivery(options.instantNetwork);

  _registry.BindExternal(_registry);
  _registry.BindExternal<engine::FrameLoop>(_loop);
  _registry.BindExternal(_http);
  _registry.BindExternal(_preferences);
  _registry.BindExternal(_sdk);
  _registry.BindExternal<engine::AudioPlayer>(*_audio);
  _registry.BindExternal<engine::BrowserOpener>(*_browser);
  _registry.BindExternal(_swipes);
  _registry.BindExternal<SceneLoader>(_scenes);
  _registry.Bind(_address);
  ComposeGame(_registry, options.contentDir);
  // The boot views speak the default language until the save, read at loading, names the player's.
  LocalizationProvider::ParseLocalizations();
  _canvas = std::make_unique<engine::Canvas>(
      "Canvas", Get<GameSettings>().orientationType == OrientationType::Horizontal ? engine::kLandscapeCanvas
                                                                                    : engine::kPortraitCanvas);
  _registry.BindExternal(*_canvas);
  _registry.Bind(_registry.Create<BootLog>());
  CreateFirstScene();
}

Game::~Game() = default;  // here, where the server's type is known

std::unique_ptr<server::Server> Game::StartServer(const GameOptions& options) {
  server::ServerOptions serverOptions;
  serverOptions.bind = "127.0.0.1";
  serverOptions.port = 0;
  serverOptions.db = "sqlite:" + (MadeFolder(options.dataDir) / "heartline.db").string();
  serverOptions.content = options.contentDir;
  auto server = std::make_unique<server::Server>(serverOptions);
  server->Start();
  return server;
}

// Everything is made (and injected) before anything starts, as a scene's objects are. The views
// stack in the order they are made: the loading view, the sign-in overlay, the no-connection popup.
void Game::CreateFirstScene() {
  LoadCanvas& loadCanvas = _registry.Bind(_registry.Create<LoadCanvas>());
  _registry.Inject(*loadCanvas.PrivacyPopup(), &PrivacyPoliticsPopup::Construct);
  _registry.Bind(_registry.Create<ScreensListener>());
  AudioController& audio = _registry.Bind(std::make_unique<AudioController>(
      Bus(), Get<engine::AudioPlayer>(), ReadAudioControllerSounds(_options.contentDir)));
  _registry.Inject(audio, &AudioController::Construct);
  _registry.Bind(_registry.Create<DataTimeLoader>());
  _registry.Bind(_registry.Create<InternetConnectionChecker>());
  _registry.Bind(_registry.Create<KestroAndroidSDKInitializer>());
  _registry.Bind(_registry.Create<UserStorageLoader>());
  _registry.Bind(_registry.Create<RemoteShopLoader>());
  _registry.Bind(_registry.Create<RewardClaimController>());  // grants every claim of the run
  // The checker probes from the start, long before the other screens are made.
  ScreenTemplates& screens = _registry.Add<ScreenTemplates>();
  screens.Make<InternetConnectionPopup>(_registry);
  PreLoader& preLoader = _registry.Bind(_registry.Create<PreLoader>());
  _registry.Inject(preLoader, &PreLoader::Construct);
  preLoader.screens = screens.GameScreens();
  preLoader.screensCreated = [this, &screens] {
    screens.Start();
    KeepBootLayersOnTop();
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

void Game::Start() {
  Get<ScreenTemplates>().Start();
  Get<DataTimeLoader>().Start();
  Get<KestroAndroidSDKInitializer>().Start();
  Get<RemoteShopLoader>().Start();
  Get<InternetConnectionChecker>().Start();
  Get<PreLoader>().Start();
}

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
  const auto& saves = Get<UserStorageLoader>();
  const auto& analytics = Get<AnalyticsController>().Client();
  return AdvanceUntil([&] { return !saves.HasUnsavedChanges() && analytics.IsIdle(); }, maxSeconds, runFrame);
}
