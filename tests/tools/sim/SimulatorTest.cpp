// The heartline-sim executable, run as a child process: what it writes, that a seed repeats a run,
// that a changed content changes it, and how it refuses what it cannot run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/TextFile.h"
#include "server/Server.h"
#include "server/store/Store.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/support/ContentCopy.h"
#include "tests/support/ChildProcess.h"

namespace {

namespace fs = std::filesystem;

// A child that gives no exit code leaves exitCode empty, which equals neither 0 nor 2, so such a
// run fails the checks just as a wrong code does.
struct Ran {
  std::optional<int> exitCode;
  std::string out;                // its stdout
  std::vector<std::string> errs;  // its stderr's lines
};

// Single quotes make the shell take spaces and $ literally. The text itself must hold no single
// quote, since that would end the quoting early.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// A final line break adds no empty line, so "a\nb\n" gives two lines and the tests can compare
// exact row and message counts.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SimulatorTest : public testing::Test {
 protected:
  // Runs the simulator through the shell, which is needed only to send stderr to a file. Stdout
  // comes back through ChildProcess, so the two streams never mix.
  Ran Sim(const std::vector<std::string>& args) {
    // With exec the simulator takes the shell's place, so the exit code and the wait below belong
    // to the simulator itself.
    std::string command = "exec " + Quoted(HEARTLINE_SIM_EXE);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    // The run number gives each run of a test its own file, so a later run does not overwrite an
    // earlier one's messages.
    const fs::path errFile = _folder / ("stderr-" + std::to_string(_runs++));
    command += " 2>" + Quoted(errFile.string());
    ChildProcess child({"/bin/sh", "-c", command});
    // One deadline covers both the reading and the wait, so the whole run has five minutes, not
    // five for each.
    const auto deadline = ChildProcess::Clock::now() + std::chrono::minutes(5);
    Ran ran;
    while (const auto line = child.ReadLine(deadline)) ran.out += *line + "\n";
    // Stdout is read before the wait, because a child blocked on a full pipe would never exit.
    ran.exitCode = child.Wait(deadline);
    // Read only after the wait, when the simulator has written all it will.
    ran.errs = Lines(engine::ReadTextFile(errFile));
    return ran;
  }

  // A small run into `out`: three players, four days.
  Ran Small(const fs::path& out, const std::vector<std::string>& more = {}) {
    // The fixed seed and start day make two small runs comparable: whatever differs between them
    // comes from `more` or from the content.
    std::vector<std::string> args{"--players", "3", "--days", "4", "--seed", "11", "--start", "2027-01-04",
                                  "--out", out.string()};
    args.insert(args.end(), more.begin(), more.end());
    return Sim(args);
  }

  // Prints what a refused run said, and checks it said one line, exited with 2 and wrote nothing.
  void ExpectRefused(const Ran& ran, const fs::path& out, const std::string& says) {
    // The code and the message are checked together, so a crash or a refusal for some other reason
    // does not pass for the expected one.
    EXPECT_EQ(ran.exitCode, std::optional(2));
    // This guards errs[0] below. A failed ASSERT leaves only this helper, and the calling test
    // goes on to its next case.
    ASSERT_EQ(ran.errs.size(), 1u) << ran.out;
    EXPECT_NE(ran.errs[0].find(says), std::string::npos) << ran.errs[0];
    EXPECT_FALSE(fs::exists(out)) << out;
  }

  // The test framework builds a new fixture for each test, so the folder starts empty and the run
  // numbers start at 0.
  engine::TempDir _folder;
  int _runs = 0;
};

// Checks each output of one run, then plays the same run twice more, once unchanged and once split
// among jobs, and compares both with the first.
TEST_F(SimulatorTest, ASmallRunWritesItsDaysAndItsReportAndRepeatsFromItsSeed) {
  const Ran first = Small(_folder / "first");
  ASSERT_EQ(first.exitCode, std::optional(0)) << first.out;
  const std::vector<std::string> rows = Lines(engine::ReadTextFile(_folder / "first" / "days.csv"));
  // The header and 3 * 4 = 12 player-days, 13 rows in all.
  ASSERT_EQ(rows.size(), 1u + 3 * 4);
  EXPECT_TRUE(rows[0].starts_with("player,day,played,money,")) << rows[0];
  EXPECT_TRUE(rows[1].starts_with("0,1,")) << rows[1];
  // Rows go by player, then by day: player 2's day 4 is at 1 + 2 * 4 + 3 = 12, the last row.
  EXPECT_TRUE(rows[12].starts_with("2,4,")) << rows[12];

  const auto report = nlohmann::json::parse(engine::ReadTextFile(_folder / "first" / "report.json"));
  EXPECT_EQ(report["parameters"]["players"], 3);
  EXPECT_EQ(report["parameters"]["start"], "2027-01-04");
  // One entry per day, not per player.
  EXPECT_EQ(report["currency_curves"].size(), 4u);
  EXPECT_NE(engine::ReadTextFile(_folder / "first" / "report.md").find("## Days to finish the first character"),
            std::string::npos);
  EXPECT_TRUE(engine::ReadTextFile(_folder / "first" / "currency.svg").starts_with("<svg"));
  for (const char* player : {"0000", "0001", "0002"}) EXPECT_TRUE(fs::is_directory(_folder / "first" / "players" / player));
  // Stderr has the progress and nothing else: the game's log is in sim.log.
  ASSERT_FALSE(first.errs.empty());
  for (const std::string& line : first.errs) EXPECT_TRUE(line.starts_with("heartline-sim: ")) << line;
  EXPECT_TRUE(fs::exists(_folder / "first" / "sim.log"));
  EXPECT_NE(first.errs.back().find("3 of 3 players, 12 of 12 player-days"), std::string::npos) << first.errs.back();

  const Ran again = Small(_folder / "again");
  ASSERT_EQ(again.exitCode, std::optional(0)) << again.out;
  // Compared as whole texts, so even a change in row order or number format counts as a
  // difference.
  EXPECT_EQ(engine::ReadTextFile(_folder / "again" / "days.csv"), engine::ReadTextFile(_folder / "first" / "days.csv"));

  // Shared among jobs, the run plays the same days and gathers every event into one database.
  const Ran shared = Small(_folder / "shared", {"--jobs", "2"});
  ASSERT_EQ(shared.exitCode, std::optional(0)) << shared.out;
  // The order of the rows must not depend on which job finishes first.
  EXPECT_EQ(engine::ReadTextFile(_folder / "shared" / "days.csv"), engine::ReadTextFile(_folder / "first" / "days.csv"));
  const auto events = [&](const char* run) {
    return server::OpenStore("sqlite:" + (_folder / run / "heartline.db").string())->CountAnalyticsEvents();
  };
  // Without this, two empty databases would pass the comparison below.
  EXPECT_GT(events("first"), 0);
  EXPECT_EQ(events("shared"), events("first"));
}

TEST_F(SimulatorTest, CheaperGiftsChangeTheDays) {
  // The first character's gifts at half their price, in a copy of the content.
  const ContentCopy content;
  const std::string mila = "Characters/01_Mila.json";
  // The ordered kind of JSON keeps the file's key order when it is written back, so the prices are
  // the only values that change.
  auto character = nlohmann::ordered_json::parse(engine::ReadTextFile(content / mila));
  for (const char* group : {"BeautyUpgrades", "FlatUpgrades", "EducationUpgrades"}) {
    // Whole-number division rounds down: a price of 25 becomes 12.
    for (auto& upgrade : character[group]["upgrades"]) upgrade["price"] = upgrade["price"].get<int>() / 2;
  }
  content.Write(mila, character.dump(2));

  // Both runs use the same seed, so the content is the only cause left for a difference in the
  // days.
  ASSERT_EQ(Small(_folder / "shipped").exitCode, std::optional(0));
  ASSERT_EQ(Small(_folder / "cheaper", {"--content", content.Path().string()}).exitCode, std::optional(0));
  EXPECT_NE(engine::ReadTextFile(_folder / "cheaper" / "days.csv"), engine::ReadTextFile(_folder / "shipped" / "days.csv"));
}

TEST_F(SimulatorTest, ABadPolicyIsNamedWithItsField) {
  const fs::path policy = _folder / "casual.json";
  // The temporary stream closes at the end of this statement, so the policy is complete on disk
  // before the simulator reads it.
  std::ofstream(policy) << R"({"spin": true, "sessionsPerDay": 0})";
  ExpectRefused(Small(_folder / "out", {"--policy", policy.string()}), _folder / "out",
                "casual.json: field 'sessionsPerDay': must be a whole number from 1 to 24");
}

// These cases call Sim directly, so each command line holds little more than the option under
// test.
TEST_F(SimulatorTest, BadOptionsAreRefusedBeforeAnythingIsWritten) {
  const fs::path out = _folder / "out";
  ExpectRefused(Sim({"--players", "0", "--out", out.string()}), out, "--players");
  // The text has the right shape, but February has no 30th day.
  ExpectRefused(Sim({"--start", "2027-02-30", "--out", out.string()}), out, "YYYY-MM-DD");
  ExpectRefused(Sim({"--days", "3"}), out, "--out");
  ExpectRefused(Sim({"--content", (_folder / "nowhere").string(), "--out", out.string()}), out, "nowhere");
}

TEST_F(SimulatorTest, BrokenContentIsRefusedAndLeavesNothing) {
  const ContentCopy content;
  // The JSON breaks off inside an array, so the file cannot be parsed at all.
  content.Write("Characters/01_Mila.json", R"({"id": "Mila", "clothes": [)");
  ExpectRefused(Small(_folder / "out", {"--content", content.Path().string()}), _folder / "out", "01_Mila.json");
}

TEST_F(SimulatorTest, AFolderThatHoldsSomethingIsLeftAlone) {
  const fs::path out = _folder / "out";
  fs::create_directories(out);
  std::ofstream(out / "notes.txt") << "mine";
  // ExpectRefused does not fit here: it demands that the output folder not exist, and this one
  // must survive.
  const Ran ran = Small(out);
  EXPECT_EQ(ran.exitCode, std::optional(2));
  ASSERT_EQ(ran.errs.size(), 1u);
  EXPECT_NE(ran.errs[0].find("is not empty"), std::string::npos) << ran.errs[0];
  // Comparing the whole listing shows both that the note is still there and that the simulator
  // added nothing beside it.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(out), fs::directory_iterator()),
            std::vector<fs::path>{out / "notes.txt"});
}

TEST_F(SimulatorTest, AServerItCannotUseIsSaidSo) {
  // The options leave out .dev, which the test of a working server below sets to true.
  server::Server plain({.db = "sqlite:" + (_folder / "plain.db").string(), .content = HEARTLINE_CONTENT_DIR});
  plain.Start();
  ExpectRefused(Small(_folder / "out", {"--server", plain.BaseUrl()}), _folder / "out",
                "does not take the developer clock: start heartline-server with --dev on this machine");
  // The address is kept from while the server ran, so the second run tries one where nothing
  // answers any more.
  const std::string gone = plain.BaseUrl();
  plain.Stop();
  ExpectRefused(Small(_folder / "out", {"--server", gone}), _folder / "out", "cannot reach " + gone);
}

TEST_F(SimulatorTest, ARunAgainstARunningServerLeavesItsEventsThereOnTheSimulatedDays) {
  const std::string db = "sqlite:" + (_folder / "dashboard.db").string();
  server::ServerOptions options{.db = db, .content = HEARTLINE_CONTENT_DIR, .dev = true};
  options.signInRates = {};
  options.analyticsRates = {};
  server::Server running(std::move(options));
  running.Start();
  const Ran ran = Sim({"--players", "1", "--days", "2", "--start", "2027-01-04", "--server", running.BaseUrl(), "--out",
                       (_folder / "out").string()});
  ASSERT_EQ(ran.exitCode, std::optional(0)) << ran.out;
  // The events go to the running server's database, so the run makes none of its own.
  EXPECT_FALSE(fs::exists(_folder / "out" / "heartline.db"));

  const auto events = server::OpenStore(db)->ReadAnalyticsEvents(0, 100'000);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(events.empty());
  // 2027-01-04 00:00 UTC to the end of day 2.
  for (const auto& stored : events) {
    EXPECT_GE(stored.event.receivedAt, 1'799'020'800) << stored.event.eventJson;
    // Times are in seconds. The upper bound is an hour past the midnight that ends day 2, at
    // 1,799,197,200.
    EXPECT_LT(stored.event.receivedAt, 1'799'020'800 + 2 * 86'400 + 3600) << stored.event.eventJson;
  }
}

}  // namespace
