// A new player's first start in the real binaries: heartline --automation against a real
// heartline-server. Boot, accept the privacy popup, open the settings, switch the music off and
// the language to Russian, quit; the next start keeps all of it and shows no popup.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tests/e2e/AutomationProcess.h"
#include "tests/e2e/ServerProcess.h"
#include "tests/engine/data/TempDir.h"

namespace {

using Json = nlohmann::json;

constexpr int CanvasWidth = 1080;
constexpr int CanvasHeight = 1920;

class FirstStartTest : public ::testing::Test {
 protected:
  Json WaitVisible(AutomationProcess& game, const std::string& path, double timeout = 120) {
    return game.Command({{"cmd", "wait"}, {"visible", path}, {"timeout", timeout}});
  }
  void Tap(AutomationProcess& game, const std::string& path) { game.Command({{"cmd", "tap"}, {"path", path}}); }
  std::filesystem::path Screenshot(AutomationProcess& game, const std::string& name) {
    const auto file = _dir / (name + ".png");
    game.Command({{"cmd", "screenshot"}, {"file", file.string()}});
    return file;
  }
  std::string TextOf(AutomationProcess& game, const std::string& path) {
    return game.Command({{"cmd", "get"}, {"path", path}}).value("text", "");
  }
  Json Save(AutomationProcess& game) { return game.Command({{"cmd", "save"}}).value("save", Json::object()); }
  void QuitCleanly(AutomationProcess& game) {
    game.Command({{"cmd", "quit"}});
    EXPECT_EQ(game.ExitCode(), std::optional(0));
  }

  engine::TempDir _dir;
  ServerProcess _server{"sqlite:" + (_dir / "server.db").string()};
  std::filesystem::path _dataDir = _dir / "player";
};

TEST_F(FirstStartTest, SettingsAndLanguageChosenOnTheFirstStartAreThereOnTheNext) {
  {
    AutomationProcess game(_dataDir, _server.BaseUrl());
    WaitVisible(game, "LoadCanvas");
    EXPECT_TRUE(IsScreenshot(Screenshot(game, "loading"), CanvasWidth, CanvasHeight));

    WaitVisible(game, "LoadCanvas//acceptButton");
    EXPECT_TRUE(IsScreenshot(Screenshot(game, "privacy"), CanvasWidth, CanvasHeight));
    Tap(game, "LoadCanvas//acceptButton");

    WaitVisible(game, "Main");
    Tap(game, "Main//settingsButton");
    WaitVisible(game, "Settings", 5);
    EXPECT_TRUE(IsScreenshot(Screenshot(game, "settings"), CanvasWidth, CanvasHeight));
    const std::string englishTitle = TextOf(game, "Settings//title");

    Tap(game, "Settings//musicButton");
    Tap(game, "Settings//languageButton");
    WaitVisible(game, "Languages", 5);
    Tap(game, "Languages//Russian");
    Tap(game, "Languages//backButton");
    WaitVisible(game, "Settings", 5);
    EXPECT_NE(TextOf(game, "Settings//title"), englishTitle) << "the settings title is still in English";

    const Json save = Save(game);
    EXPECT_EQ(save.value(Json::json_pointer("/intValues/_music_status_"), -1), 0) << save.dump();
    EXPECT_EQ(save.value(Json::json_pointer("/intValues/_audio_status_"), -1), 1) << save.dump();
    EXPECT_EQ(save.value(Json::json_pointer("/stringValues/_current.language_"), ""), "Russian") << save.dump();
    QuitCleanly(game);
  }

  AutomationProcess game(_dataDir, _server.BaseUrl());
  // Main is reached without a tap: the popup, which only an accepting tap releases, did not come.
  WaitVisible(game, "Main");
  EXPECT_FALSE(game.Send({{"cmd", "get"}, {"path", "LoadCanvas"}})->value("ok", true))
      << "the loading view outlived the start of the game";
  Tap(game, "Main//settingsButton");
  WaitVisible(game, "Settings", 5);
  EXPECT_EQ(TextOf(game, "Settings//selectedLanguageText"), "Русский");
  const Json save = Save(game);
  EXPECT_EQ(save.value(Json::json_pointer("/intValues/_music_status_"), -1), 0) << save.dump();
  EXPECT_EQ(save.value(Json::json_pointer("/stringValues/_current.language_"), ""), "Russian") << save.dump();
  QuitCleanly(game);
}

}  // namespace
