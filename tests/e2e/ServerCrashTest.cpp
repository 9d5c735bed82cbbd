// heartline-server killed outright in the middle of a burst of saves from several players, then
// restarted on the same database and port: every save it acknowledged is still there, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "game/core/UserStorage.h"
#include "game/core/UserStorageJson.h"
#include "tests/e2e/Player.h"
#include "tests/e2e/ServerProcess.h"
#include "tests/engine/data/TempDir.h"
#include "tests/server/TestStores.h"

namespace {

constexpr int Players = 4;
// Acknowledged saves each player has before the kill: saves keep arriving from all of them then.
constexpr int AcksBeforeKill = 10;
constexpr const char* SeqKey = "crash_seq";

// Save number `seq` of `player`: a real save record, several database pages long, whose text
// differs with every number, so that a torn or mixed-up write cannot pass for a whole one.
UserStorage Record(int player, int seq) {
  std::string filler;
  for (int i = 0; i < 2000; ++i) filler += std::to_string(seq) + ';';
  UserStorage record;
  record.intValues = {{"crash_player", player}, {SeqKey, seq}};
  record.stringValues = {{"crash_filler", filler}};
  return record;
}

int SeqOf(const UserStorage& record) {
  const auto seq = record.intValues.find(SeqKey);
  return seq == record.intValues.end() ? -1 : seq->second;
}

// How far one player's saves got.
struct Progress {
  int sent = 0;        // the highest number sent
  int acked = 0;       // the highest number answered 200
  int lastStatus = 0;  // of the answer that ended the run: 0 when none came
  bool ended = false;
};

// One thread per player, each saving numbers 1, 2, 3, ... one after another until an answer is
// not an acknowledgement (or none comes).
class SaveBurst {
 public:
  explicit SaveBurst(std::vector<Player>& players) : _progress(players.size()) {
    for (std::size_t i = 0; i < players.size(); ++i) {
      _threads.emplace_back([this, &players, i](std::stop_token stop) { Run(stop, players[i], i); });
    }
  }

  // Blocks until every player has `acks` acknowledged saves, or has stopped.
  void WaitForAcks(int acks) {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] {
      return std::ranges::all_of(_progress, [acks](const Progress& p) { return p.ended || p.acked >= acks; });
    });
  }

  // Waits for every thread to stop on its own; the progress is final then.
  const std::vector<Progress>& Finish() {
    for (auto& thread : _threads) thread.join();
    return _progress;
  }

 private:
  void Run(const std::stop_token& stop, Player& player, std::size_t index) {
    for (int seq = 1; !stop.stop_requested(); ++seq) {
      const std::string state = ToJsonText(Record(static_cast<int>(index), seq));
      Update(index, [seq](Progress& p) { p.sent = seq; });
      const int status = player.Save(state);
      Update(index, [seq, status](Progress& p) {
        if (status == 200) {
          p.acked = seq;
        } else {
          p.lastStatus = status;
          p.ended = true;
        }
      });
      if (status != 200) return;
    }
  }

  template <class Change>
  void Update(std::size_t index, Change change) {
    {
      std::lock_guard lock(_mutex);
      change(_progress[index]);
    }
    _changed.notify_all();
  }

  std::mutex _mutex;
  std::condition_variable _changed;
  std::vector<Progress> _progress;
  std::vector<std::jthread> _threads;  // last: stopped and joined before the rest goes
};

class ServerCrashTest : public testing::TestWithParam<std::string> {};

TEST_P(ServerCrashTest, EverySaveAcknowledgedBeforeAKillIsStoredWholeAfterTheRestart) {
  engine::TempDir dir;
  const std::string db = server::FreshStoreUri(GetParam(), dir);
  ServerProcess server(db);
  std::vector<Player> players;
  for (int i = 0; i < Players; ++i) {
    players.push_back(Player::SignIn(server.BaseUrl(), "crash-device-" + std::to_string(i)));
  }

  SaveBurst burst(players);
  burst.WaitForAcks(AcksBeforeKill);
  server.Kill();
  const std::vector<Progress>& progress = burst.Finish();

  // The same port, so the players' clients and tokens are used as they are.
  ServerProcess restarted(db, server.Port());
  for (int i = 0; i < Players; ++i) {
    SCOPED_TRACE("player " + std::to_string(i));
    const Progress& run = progress[i];
    // Only the kill ended the run: no refusal before it, and it came while saves were arriving.
    EXPECT_EQ(run.lastStatus, 0) << "answered before the kill";
    EXPECT_GE(run.acked, AcksBeforeKill);

    const auto stored = players[i].Load();  // the token was issued before the kill
    ASSERT_TRUE(stored.has_value());
    const UserStorage record = UserStorageFromJsonText(*stored);
    const int seq = SeqOf(record);
    EXPECT_GE(seq, run.acked) << "an acknowledged save was lost";
    EXPECT_LE(seq, run.sent);
    EXPECT_EQ(record, Record(i, seq)) << "the stored save is not one that was sent";
  }
}

std::string StoreName(const testing::TestParamInfo<std::string>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Stores, ServerCrashTest, testing::ValuesIn(server::TestStoreKinds()), StoreName);

}  // namespace
