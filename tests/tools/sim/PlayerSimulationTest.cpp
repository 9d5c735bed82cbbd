// Simulated players on the real game against an in-process server whose clock follows theirs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/DateTime.h"
#include "tests/game/support/ContentCopy.h"
#include "tests/tools/sim/SimServer.h"
#include "tools/sim/player/PlayerSimulation.h"

namespace sim {

// A failed comparison shows the whole row.
void PrintTo(const DayRecord& r, std::ostream* out) {
  *out << "day " << r.day << (r.played ? " played" : " away") << ", wallet " << r.money << "/" << r.crystals << "/"
       << r.energy << ", spins " << r.spins << ", gifts " << r.giftsBought << ", spent " << r.moneySpent << "/"
       << r.crystalsSpent << ", earned " << r.moneyEarned << "/" << r.crystalsEarned << ", nodes " << r.nodesReached
       << ", photos " << r.photosUnlocked << (r.firstCharacterFinished ? ", finished" : "") << ", waiting for '"
       << r.waitingFor << "'";
}

}  // namespace sim

namespace {

using sim::DayRecord;
using sim::PlayerSimulation;
using sim::Policy;

enum class Carriage { Network, InProcess };

std::vector<DayRecord> Play(SimServer& server, const Policy& policy, std::uint64_t seed, int days, int player = 0,
                            Carriage carriage = Carriage::Network) {
  PlayerSimulation simulated({.contentDir = server.ContentDir(),
                              .dataDir = server.PlayerDir(player),
                              .serverUrl = server.Url(),
                              .inProcessServer = carriage == Carriage::InProcess ? &server.Server() : nullptr,
                              .policy = policy,
                              .player = player,
                              .seed = seed,
                              .start = SimServer::Start,
                              .followClock = server.Follower()});
  std::vector<DayRecord> records;
  for (int day = 1; day <= days; ++day) records.push_back(simulated.PlayDay(day));
  simulated.Finish();
  return records;
}

TEST(PlayerSimulationTest, TheSameSeedPlaysTheSameDays) {
  constexpr int Days = 3;
  SimServer first;
  SimServer second;
  const std::vector<DayRecord> played = Play(first, Policy{}, 7, Days);
  EXPECT_EQ(Play(second, Policy{}, 7, Days), played);
  SimServer third;
  EXPECT_NE(Play(third, Policy{}, 8, Days), played) << "the wheel's draws and the session times come from the seed";
}

// Handed to the server in-process, the game's requests play the same days and leave the same
// events and the same save on the server.
TEST(PlayerSimulationTest, AnInProcessServerPlaysTheSameDaysAsOneOverTheNetwork) {
  constexpr int Days = 2;
  SimServer overNetwork;
  SimServer inProcess;
  EXPECT_EQ(Play(inProcess, Policy{}, 5, Days, 0, Carriage::InProcess), Play(overNetwork, Policy{}, 5, Days));
  const auto received = [](const std::vector<server::StoredAnalyticsEvent>& events) {
    std::vector<std::pair<std::string, server::UnixSeconds>> seen;
    for (const auto& stored : events) seen.emplace_back(stored.event.eventType, stored.event.receivedAt);
    return seen;
  };
  const auto stored = received(inProcess.StoredEvents());  // in the order received, with the time received
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored, received(overNetwork.StoredEvents()));
  const auto save = [](const SimServer& server) {
    const auto events = server.StoredEvents();
    return events.empty() ? std::nullopt : server.StoredSave(events.front().event.userId);
  };
  ASSERT_TRUE(save(inProcess));
  EXPECT_EQ(save(inProcess), save(overNetwork));
}

// A player who neither spins nor claims anything earns nothing after the tutorial (whose one spin
// is the game's): what she buys, she buys with what she started with, and she stops where that
// money ends.
TEST(PlayerSimulationTest, APlayerWhoNeverSpinsBuysOnlyWhatHerStartingMoneyReaches) {
  SimServer server;
  const Policy policy{.spin = false, .claimDailyReward = false, .collectAchievements = false, .claimOffers = false};
  const std::vector<DayRecord> days = Play(server, policy, 3, 3);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[0].spins, 1) << "the tutorial's spin";
  EXPECT_GE(days[0].giftsBought, 1) << "the tutorial's gift";
  for (const DayRecord& day : days) {
    SCOPED_TRACE(day.day);
    EXPECT_FALSE(day.firstCharacterFinished);
    ASSERT_FALSE(day.waitingFor.empty());
    // "<character>-<gift> (<price> Money)": the next gift is out of reach.
    const auto open = day.waitingFor.rfind('(');
    ASSERT_NE(open, std::string::npos) << day.waitingFor;
    EXPECT_LT(day.money, std::stoi(day.waitingFor.substr(open + 1))) << day.waitingFor;
    if (day.day == 1) continue;
    EXPECT_EQ(day.spins, 0);
    EXPECT_EQ(day.moneyEarned, 0);
    EXPECT_EQ(day.giftsBought, 0);
    EXPECT_EQ(day.money, days[0].money);
  }
}

// The shipped economy finishes the first character on the first day for a keen player, so days to
// finish cannot tell the tables apart; a player with one short session a day and no claims does not
// finish in two days on either, and buys more gifts on the cheaper one.
TEST(PlayerSimulationTest, ACheaperGiftTableBuysMoreGiftsInTheSameDays) {
  ContentCopy cheaper;
  const std::string character = "Characters/01_Mila.json";
  nlohmann::json mila = nlohmann::json::parse(std::ifstream(cheaper / character));
  for (const char* group : {"BeautyUpgrades", "FlatUpgrades", "EducationUpgrades"}) {
    for (nlohmann::json& gift : mila.at(group).at("upgrades")) gift["price"] = gift.at("price").get<int>() / 10;
  }
  cheaper.Write(character, mila.dump(2));

  const Policy policy{.sessionsPerDay = 1, .sessionMinutes = 2, .claimDailyReward = false,
                      .collectAchievements = false, .claimOffers = false};
  constexpr int Days = 2;
  SimServer shippedServer;
  SimServer cheaperServer(cheaper.Path());
  const std::vector<DayRecord> shipped = Play(shippedServer, policy, 5, Days);
  const std::vector<DayRecord> cheap = Play(cheaperServer, policy, 5, Days);
  const auto gifts = [](const std::vector<DayRecord>& days) {
    int bought = 0;
    for (const DayRecord& day : days) bought += day.giftsBought;
    return bought;
  };
  EXPECT_FALSE(shipped.back().firstCharacterFinished);
  EXPECT_GT(gifts(cheap), gifts(shipped));
  EXPECT_GT(cheap.back().nodesReached, shipped.back().nodesReached);
}

// The game's time of each stored event of `type`, as seconds since the simulation's start, in
// order; events logged at one moment (a claim logs one per reward) count once.
std::vector<double> EventTimes(const SimServer& server, const std::string& type) {
  std::vector<double> times;
  const engine::DateTime start = engine::DateTime::FromTimePoint(SimServer::Start);
  for (const auto& stored : server.StoredEvents()) {
    if (stored.event.eventType != type) continue;
    const auto json = nlohmann::json::parse(stored.event.eventJson);
    const auto time = engine::DateTime::ParseExact(json.at("time").get<std::string>(), engine::DateTime::SortablePattern);
    if (time) times.push_back((*time - start).TotalSeconds());
  }
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  return times;
}

// Days come and go as a phone's do: a player who comes back on some days only, twice a day, spins
// her energy down in each session, finds it recovered at the next, and claims the daily reward
// once on each day she comes; the days she stays away have no spins.
TEST(PlayerSimulationTest, SessionsFindTheirEnergyRecoveredAndTheDailyRewardOnce) {
  SimServer server;
  // Long sessions: each ends when the energy is down, not on time. No achievements or offers: only
  // the wheel and the clock give energy.
  const Policy policy{.returnChance = 0.6, .sessionsPerDay = 2, .sessionMinutes = 90, .spinUntilEnergyBelow = 80,
                      .collectAchievements = false, .claimOffers = false};
  constexpr int Days = 5;
  const std::vector<DayRecord> days = Play(server, policy, 11, Days);
  const std::vector<double> spins = EventTimes(server, "roulette_start");
  const std::vector<double> claims = EventTimes(server, "daily_bonus_collect");
  constexpr double Day = 86400;
  const auto onDay = [&](const std::vector<double>& times, int day) {
    std::vector<double> those;
    for (double t : times) {
      if (t >= (day - 1) * Day && t < day * Day) those.push_back(t);
    }
    return those;
  };
  int away = 0;
  for (const DayRecord& day : days) {
    SCOPED_TRACE(day.day);
    const std::vector<double> daySpins = onDay(spins, day.day);
    if (!day.played) {
      ++away;
      EXPECT_EQ(day.spins, 0);
      EXPECT_TRUE(daySpins.empty());
      EXPECT_TRUE(onDay(claims, day.day).empty());
      continue;
    }
    EXPECT_EQ(static_cast<int>(daySpins.size()), day.spins);
    EXPECT_LT(day.energy, policy.spinUntilEnergyBelow);
    EXPECT_EQ(onDay(claims, day.day).size(), 1u);
    // Two sessions, hours apart, each with its spins: the second found the energy come back.
    int sessions = daySpins.empty() ? 0 : 1;
    for (std::size_t i = 1; i < daySpins.size(); ++i) sessions += daySpins[i] - daySpins[i - 1] > 3600;
    EXPECT_EQ(sessions, 2);
  }
  EXPECT_GT(away, 0) << "the seed should keep the player away on some day";
  EXPECT_LT(away, Days);
}

// The events of the first start are logged before the game knows the server's time and are dated
// once it does: a player who starts the game and stays away until the next day still has them on
// the day she started it, not a day before.
TEST(PlayerSimulationTest, TheFirstStartsEventsAreDatedOnItsDay) {
  SimServer server;
  Play(server, Policy{.returnChance = 0}, 3, 2);
  const std::vector<double> starts = EventTimes(server, "session_start");
  ASSERT_FALSE(starts.empty());
  EXPECT_GE(starts.front(), 0);
  EXPECT_LT(starts.front(), 60);
}

}  // namespace
