// A new player's first start in the real binaries: heartline --automation against a real
// heartline-server. The tutorial guides them through the character choice to the first gift, the
// dialogue node it opens, an answer and the photo; the settings, music and language can be changed;
// the next start finds all of it on the server, with no privacy popup and no tutorial again.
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
constexpr const char* TutorialMask = "Tutorial/mask/maskButton";

class FirstStartTest : public ::testing::Test {
 protected:
  void WaitVisible(AutomationProcess& game, const std::string& path, double timeout = 30) {
    game.Command({{"cmd", "wait"}, {"visible", path}, {"timeout", timeout}});
  }
  void Tap(AutomationProcess& game, const std::string& path) { game.Command({{"cmd", "tap"}, {"path", path}}); }
  void Advance(AutomationProcess& game, double seconds) { game.Command({{"cmd", "advance"}, {"seconds", seconds}}); }
  // A screenshot of the canvas, checked to be a whole, non-blank picture.
  void Screenshot(AutomationProcess& game, const std::string& name) {
    const auto file = _dir / (name + ".png");
    game.Command({{"cmd", "screenshot"}, {"file", file.string()}});
    EXPECT_TRUE(IsScreenshot(file, CanvasWidth, CanvasHeight)) << name;
  }
  std::string TextOf(AutomationProcess& game, const std::string& path) {
    return game.Command({{"cmd", "get"}, {"path", path}}).value("text", "");
  }
  bool Visible(AutomationProcess& game, const std::string& path) {
    const auto answer = game.Send({{"cmd", "get"}, {"path", path}});
    return answer && answer->value("ok", false) && answer->value("visible", false);
  }
  Json Save(AutomationProcess& game) { return game.Command({{"cmd", "save"}}).value("save", Json::object()); }
  void QuitCleanly(AutomationProcess& game) {
    game.Command({{"cmd", "quit"}});
    EXPECT_EQ(game.ExitCode(), std::optional(0));
  }

  // From the privacy popup through the tutorial to the first gift, its dialogue node, an answer
  // and the photo bought with crystals, back to the main screen with all its controls.
  void PlayFirstRun(AutomationProcess& game) {
    WaitVisible(game, "LoadCanvas", 120);
    Screenshot(game, "loading");
    WaitVisible(game, "LoadCanvas//acceptButton", 120);
    Screenshot(game, "privacy");
    Tap(game, "LoadCanvas//acceptButton");

    WaitVisible(game, "Tutorial/backgroundButton");  // the greeting over the character choice
    Tap(game, "Tutorial/backgroundButton");
    WaitVisible(game, TutorialMask);  // "choose her"
    Screenshot(game, "choice");
    Tap(game, TutorialMask);
    WaitVisible(game, "Main/upgradeButton");
    Advance(game, 1);
    Screenshot(game, "main");
    Tap(game, TutorialMask);  // to the gifts
    WaitVisible(game, "Upgrades");
    Advance(game, 1);
    Screenshot(game, "upgrades");
    Tap(game, TutorialMask);  // the first gift is bought

    WaitVisible(game, "Dialogue//playerAnswersViews_2/text");
    Tap(game, TutorialMask);  // the answers are explained
    Advance(game, 0.5);
    Tap(game, "Dialogue//playerAnswersViews_1");
    WaitVisible(game, "Dialogue//girlPhotoAnswerView/photoButton");
    Advance(game, 3);
    Screenshot(game, "dialogue");
    EXPECT_TRUE(Visible(game, "Dialogue//girlPhotoAnswerView/photoButton/blurEffect"));
    Tap(game, "Dialogue//girlPhotoAnswerView/photoButton");
    WaitVisible(game, "Dialogue//buyContentButton");
    Tap(game, "Dialogue//buyContentButton");
    EXPECT_FALSE(Visible(game, "Dialogue//girlPhotoAnswerView/photoButton/blurEffect"));
    Tap(game, "Dialogue//backButtonInBigPhoto");
    WaitVisible(game, "Dialogue//bigContinueButton");
    Tap(game, "Dialogue//bigContinueButton");
    // Back on the hub the tutorial points at the gallery, then at the wheel; both screens come
    // with later updates, so each step ends on its tap and the character button leads back.
    for (const char* step : {"gallery", "wheel"}) {
      SCOPED_TRACE(step);
      WaitVisible(game, TutorialMask);
      Tap(game, TutorialMask);
      Tap(game, "Main/characterButton");
    }
    WaitVisible(game, "Main/chatButton");
  }

  engine::TempDir _dir;
  ServerProcess _server{"sqlite:" + (_dir / "server.db").string()};
  std::filesystem::path _dataDir = _dir / "player";
};

int IntIn(const Json& save, const std::string& key) {
  return save.value(Json::json_pointer("/intValues/" + key), -1);
}

TEST_F(FirstStartTest, TheFirstRunReachesTheFirstPhotoAndTheServerKeepsEveryStep) {
  Json played;
  {
    AutomationProcess game(_dataDir, _server.BaseUrl());
    PlayFirstRun(game);
    Tap(game, "Main/chatButton");
    WaitVisible(game, "Chat");
    Advance(game, 1);
    Screenshot(game, "chat");
    EXPECT_FALSE(Visible(game, "Chat//photoButton/blurEffect")) << "the bought photo is blurred in the chat";
    played = Save(game);
    QuitCleanly(game);
  }
  EXPECT_EQ(IntIn(played, "_current_node_Mila_"), 1) << played.dump();
  EXPECT_EQ(IntIn(played, "_Mila_0_"), 1) << "the answer tapped";
  EXPECT_EQ(IntIn(played, "available_content_Mila_photo_01_"), 2) << "the photo is open";
  EXPECT_LT(played.value(Json::json_pointer("/resourcesValues/Money"), 0), 500) << "the gift was paid";
  EXPECT_LT(played.value(Json::json_pointer("/resourcesValues/Crystals"), 0), 20) << "the photo was paid";

  AutomationProcess game(_dataDir, _server.BaseUrl());
  // The hub is reached without a tap: neither the popup nor the first-run tutorial came back.
  WaitVisible(game, "Main/chatButton", 120);
  EXPECT_FALSE(Visible(game, "LoadCanvas")) << "the loading view outlived the start of the game";
  const Json restored = Save(game);
  for (const std::string key : {"_current_node_Mila_", "_Mila_0_", "available_content_Mila_photo_01_"}) {
    EXPECT_EQ(IntIn(restored, key), IntIn(played, key)) << key;
  }
  EXPECT_EQ(restored.at("resourcesValues"), played.at("resourcesValues"));
  QuitCleanly(game);
}

TEST_F(FirstStartTest, SettingsAndLanguageChosenOnTheFirstStartAreThereOnTheNext) {
  {
    AutomationProcess game(_dataDir, _server.BaseUrl());
    PlayFirstRun(game);
    Tap(game, "Main//settingsButton");
    WaitVisible(game, "Settings", 5);
    Advance(game, 1);
    Screenshot(game, "settings");
    const std::string englishTitle = TextOf(game, "Settings//title");

    Tap(game, "Settings//musicButton");
    Tap(game, "Settings//languageButton");
    WaitVisible(game, "Languages", 5);
    Tap(game, "Languages//Russian");
    Tap(game, "Languages//backButton");
    WaitVisible(game, "Settings", 5);
    EXPECT_NE(TextOf(game, "Settings//title"), englishTitle) << "the settings title is still in English";

    const Json save = Save(game);
    EXPECT_EQ(IntIn(save, "_music_status_"), 0) << save.dump();
    EXPECT_EQ(IntIn(save, "_audio_status_"), 1) << save.dump();
    EXPECT_EQ(save.value(Json::json_pointer("/stringValues/_current.language_"), ""), "Russian") << save.dump();
    QuitCleanly(game);
  }

  AutomationProcess game(_dataDir, _server.BaseUrl());
  WaitVisible(game, "Main/settingsButton", 120);
  Tap(game, "Main//settingsButton");
  WaitVisible(game, "Settings", 5);
  EXPECT_EQ(TextOf(game, "Settings//selectedLanguageText"), "Русский");
  const Json save = Save(game);
  EXPECT_EQ(IntIn(save, "_music_status_"), 0) << save.dump();
  EXPECT_EQ(save.value(Json::json_pointer("/stringValues/_current.language_"), ""), "Russian") << save.dump();
  QuitCleanly(game);
}

}  // namespace
