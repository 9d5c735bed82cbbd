// The daily reward in the real binaries, on the server's developer clock: a returning player
// (her save on a real heartline-server started with --dev) claims day 1 under heartline
// --automation and finds day 2 locked; the server's clock moves a day on, and in the next run day
// 2 pays. The server's save holds what both days paid and day 3 as the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/core/UserStorage.h"
#include "game/core/UserStorageJson.h"
#include "tests/e2e/AutomationProcess.h"
#include "tests/e2e/Player.h"
#include "tests/e2e/ServerProcess.h"
#include "tests/engine/data/TempDir.h"

namespace {

using Json = nlohmann::json;

constexpr const char* Device = "daily-reward-device";
constexpr int Day = 24 * 60 * 60;

// What day `day` (from 1) of the shipped table pays of `type` ("Money", "Energy", "Crystals").
int Pays(int day, const std::string& type) {
  const Json table = Json::parse(std::ifstream(std::string(HEARTLINE_CONTENT_DIR) + "/Settings/DailyRewardSettings.json"));
  int count = 0;
  for (const Json& reward : table.at("dailyRewardsDatas").at(day - 1).at("rewardsDatas")) {
    if (reward.at("resourceType") == type) count += reward.at("count").get<int>();
  }
  return count;
}

UserStorage Stored(Player& player) {
  const std::optional<std::string> stored = player.Load();
  return stored ? UserStorageFromJsonText(*stored) : UserStorage{};
}

// Opens the daily screen from the hub once its badge shows, and taps `days` in order.
void ClaimFromTheHub(AutomationProcess& game, std::initializer_list<int> days) {
  game.Command({{"cmd", "wait"}, {"visible", "Main/dailyButton/indicator"}, {"timeout", 120}});
  game.Command({{"cmd", "tap"}, {"path", "Main/dailyButton"}});
  game.Command({{"cmd", "wait"}, {"visible", "DailyBonus//Day_1/offerButton"}, {"timeout", 10}});
  for (const int day : days) {
    game.Command({{"cmd", "tap"}, {"path", "DailyBonus//Day_" + std::to_string(day) + "/offerButton"}});
  }
}

TEST(DailyRewardTest, Day2PaysOnceTheServersClockHasMovedADayOn) {
  engine::TempDir dir;
  ServerProcess server("sqlite:" + (dir / "server.db").string(), 0, true);
  Player player = Player::SignIn(server.BaseUrl(), Device);
  ASSERT_EQ(player.Save(ToJsonText(Player::Returning())), 200);  // 500 money, 20 crystals, 100 energy
  const std::filesystem::path dataDir = dir / "player";
  Player::SignGameInAs(dataDir, Device);

  {
    AutomationProcess game(dataDir, server.BaseUrl());
    ClaimFromTheHub(game, {1, 2});  // day 2 is locked: the tap pays nothing
    EXPECT_TRUE(game.Command({{"cmd", "get"}, {"path", "DailyBonus//localizeTimerText"}}).value("visible", false));
    game.Command({{"cmd", "quit"}});
    EXPECT_EQ(game.ExitCode(), std::optional(0));
  }
  UserStorage save = Stored(player);
  EXPECT_EQ(save.intValues["_daily_Reward_Index_"], 1);
  EXPECT_EQ(save.resourcesValues[ResourceType::Money], 500 + Pays(1, "Money"));

  // A day on, and a little more: the game's manual clock ran ahead of the server's while it booted.
  server.SetClockOffset(Day + 10 * 60);
  {
    AutomationProcess game(dataDir, server.BaseUrl());
    ClaimFromTheHub(game, {2});
    game.Command({{"cmd", "quit"}});
    EXPECT_EQ(game.ExitCode(), std::optional(0));
  }
  save = Stored(player);
  EXPECT_EQ(save.intValues["_daily_Reward_Index_"], 2) << "day 3 next";
  EXPECT_EQ(save.resourcesValues[ResourceType::Money], 500 + Pays(1, "Money") + Pays(2, "Money"));
  EXPECT_EQ(save.resourcesValues[ResourceType::Energy], 100 + Pays(1, "Energy") + Pays(2, "Energy"));
}

}  // namespace
