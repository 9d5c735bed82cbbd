// One spin of the lucky wheel in the real binaries: a returning player (her save put on a real
// heartline-server before the game starts, through the device the game signs in with) taps the
// hub's wheel button and the spin button under heartline --automation. Whatever cell the wheel
// draws, the server's save then holds the spin's cost and the prize of that cell, as the shipped
// rate table gives it.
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

constexpr const char* Device = "wheel-spin-device";
constexpr const char* AngleLog = "Значение randomFinalAngle:";

Json ShippedWheel() {
  return Json::parse(std::ifstream(std::string(HEARTLINE_CONTENT_DIR) + "/Settings/RouletteSettings.json"));
}

// The shipped rate entry at `degrees`.
Json CellAt(const Json& wheel, float degrees) {
  for (const Json& entry : wheel.at("rouletteRateSettings").at("datas")) {
    if (entry.at("degrees").get<float>() == degrees) return entry;
  }
  return Json::object();
}

// The angle the wheel was sent to, from the game's log since `since`; none when it was not logged.
std::optional<float> DrawnAngle(AutomationProcess& game, std::uint64_t since) {
  const Json answer = game.Command({{"cmd", "log"}, {"since", since}});
  for (const Json& line : answer.value("lines", Json::array())) {
    const std::string text = line.get<std::string>();
    if (const auto at = text.find(AngleLog); at != std::string::npos) {
      return std::stof(text.substr(at + std::string(AngleLog).size()));
    }
  }
  return std::nullopt;
}

TEST(WheelSpinTest, ASpinAndItsPrizeReachTheServersSave) {
  engine::TempDir dir;
  ServerProcess server("sqlite:" + (dir / "server.db").string());
  Player player = Player::SignIn(server.BaseUrl(), Device);
  ASSERT_EQ(player.Save(ToJsonText(Player::Returning())), 200);  // 500 money, 20 crystals, 100 energy
  // The game signs in as that same device.
  const std::filesystem::path dataDir = dir / "player";
  Player::SignGameInAs(dataDir, Device);

  float degrees = 0;
  {
    AutomationProcess game(dataDir, server.BaseUrl());
    game.Command({{"cmd", "wait"}, {"visible", "Main/rouletteButton"}, {"timeout", 120}});
    game.Command({{"cmd", "tap"}, {"path", "Main/rouletteButton"}});
    game.Command({{"cmd", "wait"}, {"visible", "LuckyWheel//TurnButton"}, {"timeout", 10}});
    const std::uint64_t since = game.Command({{"cmd", "log"}}).value("next", std::uint64_t{0});
    game.Command({{"cmd", "tap"}, {"path", "LuckyWheel//TurnButton"}});
    game.Command({{"cmd", "advance"}, {"seconds", 4.5}});
    const std::optional<float> drawn = DrawnAngle(game, since);
    ASSERT_TRUE(drawn) << "no spin was logged";
    degrees = *drawn;
    game.Command({{"cmd", "quit"}});
    EXPECT_EQ(game.ExitCode(), std::optional(0));
  }

  const Json wheel = ShippedWheel();
  const Json cell = CellAt(wheel, degrees);
  ASSERT_FALSE(cell.empty()) << "no shipped cell at " << degrees;
  const std::string type = cell.at("rewardType");
  const int reward = cell.at("reward");
  SCOPED_TRACE(type + " " + std::to_string(reward));
  const std::optional<std::string> stored = player.Load();
  ASSERT_TRUE(stored);
  const UserStorage save = UserStorageFromJsonText(*stored);
  const bool money = type == "Money" || type == "Jackpot" || type == "EventValue";
  EXPECT_EQ(save.resourcesValues.at(ResourceType::Energy), 100 - 1 + (type == "Energy" ? reward : 0));
  EXPECT_EQ(save.resourcesValues.at(ResourceType::Money), 500 + (money ? reward : 0));
  EXPECT_EQ(save.resourcesValues.at(ResourceType::Crystals), 20 + (type == "Crystals" ? reward : 0));
  const bool awarded = type != "Flirt" && type != "Dialoge";
  const auto index = save.intValues.find("_roulette_index_");
  EXPECT_EQ(index == save.intValues.end() ? 0 : index->second, awarded ? 1 : 0);
  if (type == "EventValue") {
    EXPECT_EQ(save.floatValues.at("_current_event_value_"), wheel.at("rewardEventValue").get<float>());
  }
}

}  // namespace
