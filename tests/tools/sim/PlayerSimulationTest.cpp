// Simulated players on the real game against an in-process server whose clock follows theirs.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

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

std::vector<DayRecord> Play(SimServer& server, const Policy& policy, std::uint64_t seed, int days, int player = 0) {
  PlayerSimulation simulated({.contentDir = server.ContentDir(),
                              .dataDir = server.PlayerDir(player),
                              .serverUrl = server.Url(),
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

}  // namespace
