// A new player's first start in the real binaries: heartline --automation against a real
// heartline-server, walked through the tour scripts/play runs (scripts/tour.jsonl): the tutorial
// through the character choice to the first gift, the dialogue node it opens, an answer and the
// photo bought, the gallery's steps showing that photo full size, the wheel's first spin, the hub,
// the chat, two more gifts and the gallery's video still to buy, the music turned off and the
// language set to Russian. The next start finds all of it on the server, with no privacy popup
// and no tutorial again.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/AutomationProcess.h"
#include "tests/e2e/ServerProcess.h"
#include "tests/engine/data/TempDir.h"

namespace {

using Json = nlohmann::json;

constexpr int CanvasWidth = 1080;
constexpr int CanvasHeight = 1920;
constexpr std::string_view ShotsFolder = "{shots}";  // where the tour's screenshots go; filled in by the player
constexpr const char* NodePhotoBlur = "Dialogue//girlPhotoAnswerView/photoButton/blurEffect";

// The tour's steps, one automation command a line; blank lines are skipped, as scripts/play does.
std::vector<Json> TourSteps() {
  std::ifstream file(HEARTLINE_TOUR_FILE);
  std::vector<Json> steps;
  for (std::string line; std::getline(file, line);) {
    if (line.find_first_not_of(" \t\r") != std::string::npos) steps.push_back(Json::parse(line));
  }
  return steps;
}

// What heartline runs the tour with (a development run, the slot machine's seed), as scripts/play does.
std::vector<std::string> TourOptions() {
  std::ifstream file(HEARTLINE_TOUR_ARGS_FILE);
  std::vector<std::string> options;
  for (std::string option; file >> option;) options.push_back(option);
  return options;
}

bool Is(const Json& step, std::string_view cmd, std::string_view path = {}) {
  return step.value("cmd", "") == cmd && step.value("path", "") == path;
}

bool IsScreenshotOf(const Json& step, std::string_view name) {
  return step.value("cmd", "") == "screenshot" && step.value("file", "").ends_with(name);
}

int IntIn(const Json& save, const std::string& key) {
  return save.value(Json::json_pointer("/intValues/" + key), -1);
}

std::string LanguageIn(const Json& save) {
  return save.value(Json::json_pointer("/stringValues/_current.language_"), "");
}

class FirstStartTest : public ::testing::Test {
 protected:
  // Sends the tour's steps in order, each to be answered ok, with its screenshots sent to the
  // test's folder and each checked to be a whole, non-blank picture of the canvas. `look(step,
  // done)` looks at the game just before each step (done false) and just after it.
  void ReplayTour(AutomationProcess& game, const std::function<void(const Json& step, bool done)>& look) {
    const std::vector<Json> steps = TourSteps();
    ASSERT_FALSE(steps.empty()) << "no steps in " << HEARTLINE_TOUR_FILE;
    int screenshots = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      Json step = steps[i];
      SCOPED_TRACE("tour step " + std::to_string(i + 1) + ": " + step.dump());
      std::filesystem::path screenshot;
      if (Is(step, "screenshot")) {
        const std::string file = step.value("file", "");
        ASSERT_TRUE(file.starts_with(ShotsFolder)) << "a screenshot outside the tour's folder";
        screenshot = _dir.Path().string() + file.substr(ShotsFolder.size());
        step["file"] = screenshot.string();
      }
      look(step, false);
      const auto answer = game.Send(step);
      ASSERT_TRUE(answer) << "no answer";
      ASSERT_EQ(answer->value("ok", false), true) << answer->dump();
      if (!screenshot.empty()) {
        EXPECT_TRUE(IsScreenshot(screenshot, CanvasWidth, CanvasHeight));
        ++screenshots;
      }
      look(step, true);
    }
    EXPECT_GT(screenshots, 0) << "the tour took no screenshots";
  }

  void WaitVisible(AutomationProcess& game, const std::string& path, double timeout = 30) {
    game.Command({{"cmd", "wait"}, {"visible", path}, {"timeout", timeout}});
  }
  void Tap(AutomationProcess& game, const std::string& path) { game.Command({{"cmd", "tap"}, {"path", path}}); }
  std::string TextOf(AutomationProcess& game, const std::string& path) {
    return game.Command({{"cmd", "get"}, {"path", path}}).value("text", "");
  }
  bool Visible(AutomationProcess& game, const std::string& path) {
    const auto answer = game.Send({{"cmd", "get"}, {"path", path}});
    return answer && answer->value("ok", false) && answer->value("visible", false);
  }
  Json Save(AutomationProcess& game) { return game.Command({{"cmd", "save"}}).value("save", Json::object()); }

  engine::TempDir _dir;
  ServerProcess _server{"sqlite:" + (_dir / "server.db").string()};
  std::filesystem::path _dataDir = _dir / "player";
};

TEST_F(FirstStartTest, TheTourAsANewPlayerIsKeptByTheServerForTheNextStart) {
  Json played;
  Json beforeTheWheel;  // the wallet the gift and the photo left, before the wheel's prize
  {
    AutomationProcess game(_dataDir, _server.BaseUrl(), TourOptions());
    std::string englishTitle;
    std::vector<std::string> looked;  // what this test looked at, in the tour's order
    ReplayTour(game, [&](const Json& step, bool done) {
      if (Is(step, "tap", "Dialogue//buyContentButton")) {
        looked.push_back(done ? "photo bought" : "photo locked");
        EXPECT_EQ(Visible(game, NodePhotoBlur), !done) << "the node's photo is blurred";
      } else if (!done && IsScreenshotOf(step, "/gallery.png")) {
        looked.push_back("gallery");
        EXPECT_TRUE(Visible(game, "Gallery//Mila_gallery_content_0/indicator")) << "the bought photo is not marked new";
        EXPECT_TRUE(Visible(game, "Gallery//Mila_gallery_content_1/lockImage")) << "the next photo is not locked";
      } else if (!done && IsScreenshotOf(step, "/gallery-photo.png")) {
        looked.push_back("gallery photo");
        EXPECT_TRUE(Visible(game, "Gallery//fullSizeContent"));
        EXPECT_FALSE(Visible(game, "Gallery//blurOverlay")) << "the bought photo is blurred full size";
        EXPECT_FALSE(Visible(game, "Gallery//buyContent"));
      } else if (!done && IsScreenshotOf(step, "/gallery-locked.png")) {
        looked.push_back("gallery locked");
        EXPECT_TRUE(Visible(game, "Gallery//blurOverlay")) << "the video still to buy is not blurred";
        EXPECT_TRUE(Visible(game, "Gallery//buyContentButton"));
        EXPECT_EQ(TextOf(game, "Gallery//costText"), TextOf(game, "Gallery//Mila_gallery_content_2//costValueText"))
            << "the price full size is not the thumbnail's";
      } else if (!done && IsScreenshotOf(step, "/offer-welcome.png")) {
        looked.push_back("welcome offer");
        EXPECT_TRUE(Visible(game, "Offers//countdownText")) << "the bought video opens the welcome offer";
      } else if (done && IsScreenshotOf(step, "/offer-welcome-claimed.png")) {
        looked.push_back("welcome offer claimed");
        EXPECT_FALSE(Visible(game, "Offers//claimButton")) << "the claimed offer can be claimed again";
      } else if (!done && IsScreenshotOf(step, "/offer-chain-next.png")) {
        looked.push_back("chain offer at its second step");
        EXPECT_TRUE(Visible(game, "Offers//OfferRewardLabel_1/claimButton")) << "the second step is not next";
      } else if (!done && IsScreenshotOf(step, "/wheel.png")) {
        looked.push_back("wheel");
        beforeTheWheel = Save(game);
      } else if (!done && Is(step, "tap", "Chat//backButton")) {
        looked.push_back("chat");
        EXPECT_FALSE(Visible(game, "Chat//photoButton/blurEffect")) << "the bought photo is blurred in the chat";
      } else if (!done && Is(step, "tap", "Settings//languageButton")) {
        looked.push_back("settings in English");
        englishTitle = TextOf(game, "Settings//title");
      } else if (!done && Is(step, "quit")) {
        looked.push_back("settings in Russian");
        EXPECT_NE(TextOf(game, "Settings//title"), englishTitle) << "the settings title is still in English";
        played = Save(game);
      }
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(looked, (std::vector<std::string>{"photo locked", "photo bought", "gallery", "gallery photo", "wheel",
                                                "chat", "gallery locked", "welcome offer", "welcome offer claimed",
                                                "chain offer at its second step",
                                                "settings in English",
                                                "settings in Russian"}))
        << "the tour no longer passes where this test looks";
    EXPECT_EQ(game.ExitCode(), std::optional(0));
  }
  EXPECT_EQ(IntIn(played, "_current_node_Mila_"), 6) << "six gifts" << played.dump();
  EXPECT_EQ(IntIn(played, "_Mila_0_"), 1) << "the answer tapped";
  EXPECT_EQ(IntIn(played, "available_content_Mila_photo_01_"), 2) << "the photo is open";
  EXPECT_EQ(IntIn(played, "gallery_reward_content_Mila_photo_01_"), 1) << "the photo was seen in the gallery";
  EXPECT_EQ(IntIn(played, "available_content_Mila_video_01_"), 2) << "the video was bought in the gallery";
  EXPECT_EQ(IntIn(played, "_WelcomeOffer_Mila_2_"), 2) << "the welcome offer was claimed";
  EXPECT_EQ(IntIn(played, "_ChainOffer_Mila_5_"), 1) << "the second video opened the gift chain";
  EXPECT_EQ(IntIn(played, "_ChainOffer_bought_index_"), 1) << "its first step was taken";
  EXPECT_EQ(IntIn(played, "tutorial_GalleryBackButton_"), 1) << "the gallery's steps were walked";
  EXPECT_LT(beforeTheWheel.value(Json::json_pointer("/resourcesValues/Money"), 0), 500) << "the gift was paid";
  EXPECT_LT(beforeTheWheel.value(Json::json_pointer("/resourcesValues/Crystals"), 0), 20) << "the photo was paid";
  EXPECT_EQ(IntIn(played, "tutorial_RouletteSpinButton_"), 1) << "the wheel's step was spun";
  EXPECT_EQ(IntIn(played, "_daily_Reward_Index_"), 1) << "the daily reward's day 1 was claimed";
  EXPECT_EQ(IntIn(played, "_music_status_"), 0) << "the music was turned off";
  EXPECT_EQ(IntIn(played, "_audio_status_"), 1);
  EXPECT_EQ(LanguageIn(played), "Russian");

  AutomationProcess game(_dataDir, _server.BaseUrl());
  // The hub is reached without a tap: neither the popup nor the first-run tutorial came back.
  WaitVisible(game, "Main/chatButton", 120);
  EXPECT_FALSE(Visible(game, "LoadCanvas")) << "the loading view outlived the start of the game";
  EXPECT_FALSE(Visible(game, "Main/dailyButton/indicator")) << "day 2 of the daily reward is not due yet";
  const Json restored = Save(game);
  for (const std::string key : {"_current_node_Mila_", "_Mila_0_", "available_content_Mila_photo_01_",
                                "_music_status_", "_audio_status_"}) {
    EXPECT_EQ(IntIn(restored, key), IntIn(played, key)) << key;
  }
  EXPECT_EQ(restored.at("resourcesValues"), played.at("resourcesValues"));
  EXPECT_EQ(LanguageIn(restored), "Russian");
  // The gift chain still open from the first run is shown again once in this one.
  WaitVisible(game, "Offers//OfferRewardLabel_1/claimButton", 5);
  Tap(game, "Offers//backButton");
  Tap(game, "Main//settingsButton");
  WaitVisible(game, "Settings", 5);
  EXPECT_EQ(TextOf(game, "Settings//selectedLanguageText"), "Русский");
  game.Command({{"cmd", "quit"}});
  EXPECT_EQ(game.ExitCode(), std::optional(0));
}

}  // namespace
