#include "game/core/LocalSave.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/TextFile.h"
#include "engine/log/Log.h"
#include "game/core/UserStorageJson.h"
#include "tests/engine/data/TempDir.h"

namespace {

UserStorage Record(int n) {
  UserStorage record;
  record.intValues["n_"] = n;
  return record;
}

struct Kept {
  std::string userId;
  int n;
  bool acknowledged;
  bool operator==(const Kept&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Kept& k) {
  return os << k.userId << " #" << k.n << (k.acknowledged ? " acknowledged" : "");
}

void Write(const LocalSave& save, const Kept& k) { save.Write(k.userId, ToJsonText(Record(k.n)), k.acknowledged); }

Kept Parsed(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text);
  const UserStorage record = UserStorageFromJsonText(json.at("state").get<std::string>());
  return {json.at("user_id").get<std::string>(), record.intValues.at("n_"), json.at("acknowledged").get<bool>()};
}

// What the file itself holds, read past LocalSave.
Kept OnDisk(const std::filesystem::path& file) { return Parsed(engine::ReadTextFile(file)); }

// Everything written into a named pipe until its writer closes it; waits for a writer to come.
std::string Drained(const std::filesystem::path& pipe) {
  std::ifstream in(pipe, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<Kept> ReadBack(const LocalSave& save, const std::string& userId) {
  const auto kept = save.Read(userId);
  if (!kept) return std::nullopt;
  return Kept{userId, kept->record.intValues.at("n_"), kept->acknowledged};
}

// Writes in the order a run makes them: each is the newest, acknowledged or not.
struct WritesCase {
  const char* name;
  std::vector<Kept> writes;
};
void PrintTo(const WritesCase& c, std::ostream* os) { *os << c.name; }

std::vector<Kept> QuickWrites() {
  std::vector<Kept> writes;
  for (int n = 0; n < 200; ++n) writes.push_back({"u1", n, n % 3 == 0});
  return writes;
}

class LocalSaveWritesTest : public ::testing::TestWithParam<WritesCase> {
 protected:
  engine::TempDir data;
  std::filesystem::path file = data / LocalSave::FileName;
};

TEST_P(LocalSaveWritesTest, AReadRightAfterAWriteReturnsIt) {
  const LocalSave save(file);
  for (const Kept& k : GetParam().writes) {
    Write(save, k);
    EXPECT_EQ(ReadBack(save, k.userId), k);
  }
}

TEST_P(LocalSaveWritesTest, TheNewestIsOnDiskAfterTheWait) {
  const LocalSave save(file);
  for (const Kept& k : GetParam().writes) Write(save, k);
  save.Wait();

  EXPECT_EQ(OnDisk(file), GetParam().writes.back());
}

TEST_P(LocalSaveWritesTest, TheEndOfARunLeavesTheNewestOnDiskForTheNextStart) {
  {
    const LocalSave save(file);
    const LocalSave kept = save;  // as the uploader holds it: both go at the run's end
    for (const Kept& k : GetParam().writes) Write(kept, k);
  }
  const Kept& newest = GetParam().writes.back();
  EXPECT_EQ(OnDisk(file), newest);
  EXPECT_EQ(ReadBack(LocalSave(file), newest.userId), newest);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LocalSaveWritesTest,
    ::testing::Values(WritesCase{"One", {{"u1", 1, false}}},
                      WritesCase{"AcknowledgedThenANewerOne", {{"u1", 1, false}, {"u1", 1, true}, {"u1", 2, false}}},
                      WritesCase{"AnotherPlayerSignsIn", {{"u1", 1, true}, {"u2", 7, false}}},
                      WritesCase{"ManyQuickOnes", QuickWrites()}),
    [](const auto& info) { return std::string(info.param.name); });

// A named pipe where the write's temporary file goes stands for a disk that does not answer: the
// write waits until the pipe is read (then fails to sync and is logged), the caller must not.
TEST(LocalSaveTest, AWriteHeldByTheDiskDoesNotHoldTheCaller) {
  using namespace std::chrono_literals;
  engine::TempDir data;
  const std::filesystem::path file = data / LocalSave::FileName;
  const std::filesystem::path temp = data / (std::string(LocalSave::FileName) + ".tmp");
  ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);
  const LocalSave save(file);
  std::promise<void> returned;
  bool releasedByTheGuard = false;
  std::string held;
  // Lets the pipe go after a while, should the write hold the caller.
  std::jthread guard([&, done = returned.get_future()] {
    if (done.wait_for(5s) == std::future_status::ready) return;
    releasedByTheGuard = true;
    held = Drained(temp);
  });

  Write(save, {"u1", 1, false});
  returned.set_value();
  guard.join();
  EXPECT_FALSE(releasedByTheGuard) << "the write held the caller until the disk let it go";
  if (!releasedByTheGuard) held = Drained(temp);
  EXPECT_EQ(Parsed(held), (Kept{"u1", 1, false}));

  Write(save, {"u1", 2, false});  // the writer goes on after a failed write
  save.Wait();
  EXPECT_EQ(OnDisk(file), (Kept{"u1", 2, false}));
}

TEST(LocalSaveTest, AFailedWriteIsLoggedAndKeepsNothing) {
  engine::TempDir data;
  const engine::LogCapture log;
  { std::ofstream(data / "not-a-folder") << "x"; }
  const LocalSave save(data / "not-a-folder" / LocalSave::FileName);
  Write(save, {"u1", 1, false});
  save.Wait();

  EXPECT_TRUE(log.Contains("Error: The record was not kept on this device: "));
  EXPECT_EQ(save.Read("u1"), std::nullopt);
}

}  // namespace
