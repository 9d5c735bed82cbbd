// The loading bar: fills over each message's duration, restarts from where it stands, clamps.
#include "game/startup/LoadCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/time/ManualFrameLoop.h"
#include "game/startup/StartupMessages.h"

namespace {

class LoadCanvasTest : public ::testing::Test {
 protected:
  void Progress(float value, float duration) {
    bus.Publish(LoadGameProgressMessage{.value = value, .duration = duration});
  }

  engine::Bus bus;
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  LoadCanvas canvas{bus, loop};
};

TEST_F(LoadCanvasTest, StartsEmpty) {
  EXPECT_EQ(canvas.ProgressValue(), 0.0f);
  EXPECT_EQ(canvas.ProgressText(), "0%");
}

// The real boot: 1% over half a second, then toward 90% over 30 seconds.
TEST_F(LoadCanvasTest, ReachesNinetyPercentOnlyAfterThirtySeconds) {
  Progress(0.01f, 0.5f);
  loop.Advance(0.5);
  EXPECT_EQ(canvas.ProgressText(), "1%");

  Progress(0.9f, 30.0f);
  loop.Advance(10.0);
  EXPECT_NEAR(canvas.ProgressValue(), 0.01f + 0.89f / 3, 1e-4f);
  EXPECT_EQ(canvas.ProgressText(), "31%");
  loop.Advance(19.0);
  EXPECT_EQ(canvas.ProgressText(), "87%");
  loop.Advance(1.0);
  EXPECT_EQ(canvas.ProgressValue(), 0.9f);
  EXPECT_EQ(canvas.ProgressText(), "90%");
}

// The last message restarts the fill from the bar's current value and takes its own duration.
TEST_F(LoadCanvasTest, ANewMessageRestartsFromWhereTheBarStands) {
  Progress(0.9f, 30.0f);
  loop.Advance(10.0);
  const float midway = canvas.ProgressValue();
  EXPECT_NEAR(midway, 0.3f, 1e-3f);

  Progress(1.0f, 1.0f);
  EXPECT_EQ(canvas.ProgressValue(), midway);
  loop.Advance(0.5);
  EXPECT_NEAR(canvas.ProgressValue(), midway + 0.5f * (1.0f - midway), 1e-4f);
  loop.Advance(0.5);
  EXPECT_EQ(canvas.ProgressValue(), 1.0f);
  EXPECT_EQ(canvas.ProgressText(), "100%");
  loop.Advance(30.0);  // the old fill is gone: nothing pulls the bar back to 90%
  EXPECT_EQ(canvas.ProgressText(), "100%");
}

struct Target {
  float value;
  float duration;
  float expected;
  std::string text;
};

class LoadCanvasTargetTest : public LoadCanvasTest, public ::testing::WithParamInterface<Target> {};

TEST_P(LoadCanvasTargetTest, EndsOnTheClampedTarget) {
  const Target& target = GetParam();
  Progress(target.value, target.duration);
  loop.Advance(target.duration + 0.1);
  EXPECT_EQ(canvas.ProgressValue(), target.expected);
  EXPECT_EQ(canvas.ProgressText(), target.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadCanvasTargetTest,
                         ::testing::Values(Target{0.25f, 1.0f, 0.25f, "25%"}, Target{1.5f, 1.0f, 1.0f, "100%"},
                                           Target{-0.5f, 1.0f, 0.0f, "0%"}, Target{0.7f, 0.0f, 0.7f, "70%"},
                                           Target{0.333f, 2.0f, 0.333f, "33%"}));

TEST_F(LoadCanvasTest, GoesAwayWhenTheGameBegins) {
  Progress(1.0f, 1.0f);
  loop.Advance(0.5);
  bus.Publish(LoadMainSceneMessage{});
  EXPECT_TRUE(canvas.IsDestroyed());
  const float last = canvas.ProgressValue();
  loop.Advance(1.0);
  Progress(0.2f, 0.0f);
  loop.RunFrame();
  EXPECT_EQ(canvas.ProgressValue(), last);
}

}  // namespace
