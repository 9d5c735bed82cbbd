// The boot's milestones as scripts/bench-boot reads them: one line each, with the steady clock,
// the process's CPU time and the game time at the moment they happened.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/BootReport.h"
#include "game/core/StartupMessages.h"
#include "tests/game/support/FirstRun.h"
#include "tests/game/support/GameHarness.h"

namespace {

struct Line {
  std::string milestone;
  double clock = 0;
  double cpuMs = 0;
  double gameSeconds = 0;
};

double SteadyNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class BootReportTest : public ::testing::Test {
 protected:
  static constexpr double ClockPrecision = 1e-6;

  ~BootReportTest() override {
    std::fclose(_out);
    std::free(_buffer);
  }

  // A player who has accepted the privacy policy, booted again: straight to the main scene.
  Game& BootReturningPlayer() {
    FirstRun run(harness);
    harness.Boot();
    run.TapWhenShown("LoadCanvas/PrivacyPoliticsPopup/content/acceptButton");
    return harness.Restart();
  }

  std::vector<Line> Lines() {
    std::fflush(_out);
    std::vector<Line> lines;
    std::istringstream in(std::string(_buffer, _size));
    for (std::string text; std::getline(in, text);) {
      Line line;
      char milestone[32] = {};
      EXPECT_EQ(std::sscanf(text.c_str(), "heartline: boot %31s clock %lf s cpu %lf ms game %lf s", milestone,
                            &line.clock, &line.cpuMs, &line.gameSeconds),
                4)
          << text;
      line.milestone = milestone;
      lines.push_back(line);
    }
    return lines;
  }

  // The line was written between `before` and now, in this process and at game time `game` (to
  // the precision printed).
  static void ExpectWrittenAt(const Line& line, double before, double game) {
    EXPECT_GE(line.clock, before - ClockPrecision);
    EXPECT_LE(line.clock, SteadyNow() + ClockPrecision);
    EXPECT_GT(line.cpuMs, 0);
    EXPECT_LE(line.cpuMs, BootReport::ProcessCpuMs());
    EXPECT_NEAR(line.gameSeconds, game, 0.001);
  }

  GameHarness harness;
  char* _buffer = nullptr;
  std::size_t _size = 0;
  std::FILE* _out = open_memstream(&_buffer, &_size);
};

TEST_F(BootReportTest, HeadlessTheMainSceneCountsAsShownWhenTheBootReleasesTheGame) {
  Game& game = BootReturningPlayer();
  BootReport report(game, BootReport::Shown::OnRelease, _out);
  const double before = SteadyNow();
  double releasedAt = -1;
  engine::Subscription release =
      game.Bus().Subscribe<LoadMainSceneMessage>([&](const LoadMainSceneMessage&) { releasedAt = game.Loop().Time(); });
  ASSERT_TRUE(game.AdvanceUntil([&] { return report.MainSceneShown(); }, GameHarness::BootLimit));
  game.Advance(1.0);

  const std::vector<Line> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].milestone, "main-scene");
  ExpectWrittenAt(lines[0], before, releasedAt);
  EXPECT_GE(lines[0].gameSeconds, 1.0);  // the loading routine's two timed waits
}

TEST_F(BootReportTest, InTheWindowTheFirstFrameAndTheFrameAfterTheReleaseAreReported) {
  Game& game = BootReturningPlayer();
  BootReport report(game, BootReport::Shown::OnNextFrame, _out);
  const double before = SteadyNow();
  report.FramePresented();
  report.FramePresented();  // the first frame only once
  ASSERT_TRUE(harness.WaitFor<LoadMainSceneMessage>());
  EXPECT_FALSE(report.MainSceneShown());  // not before a frame has shown it
  const double releasedAt = game.Loop().Time();
  const double beforeFrame = SteadyNow();
  report.FramePresented();
  EXPECT_TRUE(report.MainSceneShown());
  report.FramePresented();

  const std::vector<Line> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].milestone, "first-frame");
  ExpectWrittenAt(lines[0], before, 0);
  EXPECT_LE(lines[0].clock, beforeFrame + ClockPrecision);
  EXPECT_EQ(lines[1].milestone, "main-scene");
  ExpectWrittenAt(lines[1], beforeFrame, releasedAt);
}

}  // namespace
