// The server link against the real heartline-server, in-process on a temporary database.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/data/DateTime.h"
#include "engine/data/Preferences.h"
#include "engine/log/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/KestroSdk.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/bank/RemoteShopLoader.h"
#include "game/core/CoreMessages.h"
#include "game/core/TypedStorage.h"
#include "game/core/UserStorageLoader.h"
#include "game/screens/ScreenMessages.h"
#include "game/core/DataTimeLoader.h"
#include "game/startup/InternetConnectionChecker.h"
#include "game/startup/KestroAndroidSDKInitializer.h"
#include "game/core/KestroTokenParser.h"
#include "game/core/LoadedDataProvider.h"
#include "game/core/StartupMessages.h"
#include "server/Server.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/link/LinkTest.h"

namespace {

namespace fs = std::filesystem;

// Starts the server before reading its address, so the URL a test hands to its clients belongs to
// a server that is already running.
std::string Started(server::Server& server) {
  server.Start();
  return server.BaseUrl();
}

// Puts the database file inside the caller's folder, so a server built with another folder shares
// no state with this one, while the shop content comes from the directory compiled in as
// HEARTLINE_CONTENT_DIR.
server::ServerOptions Options(const fs::path& folder) {
  server::ServerOptions options;
  options.db = "sqlite:" + (folder / "heartline.db").string();
  options.content = HEARTLINE_CONTENT_DIR;
  return options;
}

// The link fixture with the real server in place of the scripted one.
class RealServerTest : public LinkTest {
 protected:
  // By the time this body runs, folder and game are constructed, so the server can be started and
  // its address put over the one the base fixture holds.
  RealServerTest() { address = ServerAddress{Started(game)}; }

  // Declared before game because game's options are built from this path; destruction runs in
  // reverse, so the server is gone before its folder is.
  engine::TempDir folder;
  server::Server game{Options(folder.Path())};
};

TEST_F(RealServerTest, ServerTimeIsTheCurrentUtcTime) {
  bool loaded = false;
  // The flag copies the message's result, so a message reporting failure leaves it false and the
  // wait goes on.
  const auto subscription = bus.Subscribe<DateTimeLoaderMessage>([&](const DateTimeLoaderMessage& m) { loaded = m.isSucces; });
  DataTimeLoader loader(bus, loop, http, address);
  loader.Start();
  ASSERT_TRUE(RunUntil([&] { return loaded; }));

  const auto now = engine::DateTime::FromTimePoint(std::chrono::system_clock::now());
  // The absolute difference allows the clock to be ahead or behind: 3 seconds either way passes, 6
  // does not.
  EXPECT_LT(std::abs((DataTimeLoader::CurrentTime() - now).TotalSeconds()), 5.0);
}

TEST_F(RealServerTest, ShippedCatalogueReachesTheContentStore) {
  LoadedDataProvider provider(bus);
  bool loaded = false;
  const auto subscription = bus.Subscribe<ShopItemsLoadedRequest>([&](const ShopItemsLoadedRequest&) { loaded = true; });
  RemoteShopLoader loader(bus, loop, http, address);
  loader.Start();
  ASSERT_TRUE(RunUntil([&] { return loaded; }));

  EXPECT_FALSE(provider.GetShopData().items.empty());
  EXPECT_TRUE(provider.GetShopData().conversion_offer);
  EXPECT_TRUE(provider.GetShopData().step_offer);
}

TEST_F(RealServerTest, ConnectionProbeFindsTheServerOnline) {
  std::vector<bool> popup;
  const auto subscription = bus.Subscribe<ChangeScreenMessage>([&](const ChangeScreenMessage& m) {
    // Both showing and hiding the popup would be recorded, so the empty list below means the probe
    // asked for neither during the 11 seconds of game time.
    if (m.screenId == ScreenId::InternetConnection) popup.push_back(m.enabled);
  });
  InternetConnectionChecker checker(bus, loop, http, address);
  checker.Start();
  loop.Advance(11);
  EXPECT_TRUE(popup.empty());
}

// A whole device: the platform sign-in, the handshake that yields a game token, the save download.
struct Device {
  Device(engine::Bus& bus, engine::ManualFrameLoop& loop, engine::HttpClient& http, const ServerAddress& address,
         const fs::path& preferencesFile)
      : preferences(preferencesFile),
        sdk(http, preferences, address.baseUrl),
        initializer(bus, loop, sdk, canvas),
        saves(bus, loop, http, address, settings, LocalSave{}) {}

  // Members are built in declaration order, and the constructor relies on it: the SDK takes the
  // preferences, the initializer takes the SDK and the canvas, and the save loader takes the
  // settings.
  engine::Preferences preferences;
  engine::KestroSdk sdk;
  engine::Canvas canvas;
  KestroAndroidSDKInitializer initializer;
  GameSettings settings = SaveSettings();
  UserStorageLoader saves;
};

TEST_F(RealServerTest, SaveMadeOnOneRunIsDownloadedOnTheNext) {
  int loaded = 0;
  const auto subscription = bus.Subscribe<ServerDataLoadedRequest>([&](const ServerDataLoadedRequest&) { ++loaded; });
  IntStorage<std::string> progress(bus, "tutorial");
  std::string token;
  // Keeps the token of the latest handshake for the log check at the end.
  const auto tokens = bus.Subscribe<HandshakeRequest>([&](const HandshakeRequest& m) {
    token = KestroTokenParser::ExtractToken(m.message).value_or("");
  });
  {
    // The inner scope destroys the first device before the second one is built; both open the same
    // preferences file.
    Device device(bus, loop, http, address, folder / "device.json");
    device.initializer.Start();
    ASSERT_TRUE(RunUntil([&] { return loaded == 1; }));
    EXPECT_EQ(*UserStaticStorage::Current(), UserStorage{});  // a new player
    progress.Set("Greeting", 1);
    // The device must outlive its upload, or the value set above might not have reached the server
    // when the second run asks for it.
    ASSERT_TRUE(RunUntil([&] { return !device.saves.HasPendingUploads(); }));
  }
  ProcessState::Reset();  // as a new process starts

  Device nextRun(bus, loop, http, address, folder / "device.json");
  nextRun.initializer.Start();
  ASSERT_TRUE(RunUntil([&] { return loaded == 2; }));
  EXPECT_EQ(progress.Get("Greeting"), 1);

  // An empty token is found at position 0 of any string, so without this check the loop would fail
  // on each log line for the wrong reason.
  ASSERT_FALSE(token.empty());
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

}  // namespace
