// A skeleton-animated figure on the frame loop: tracks, completion waits, skins and its picture.
#include "engine/anim/SkeletonAnimation.h"

#include <gmock/gmock.h>

#include <optional>
#include <variant>

#include "engine/data/Json.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"

namespace engine::testing {
namespace {

// Durations that 1/60 s frames land on exactly enough: the waits below are checked to the frame.
SkeletonData Figure() {
  return ReadSkeletonData(ParseJson(R"({
    "defaultSkin": "Casual",
    "startingAnimation": "idle",
    "skins": { "Casual": "Art/Anna/Casual.svg", "Dress": "Art/Anna/Dress.svg" },
    "animations": {
      "idle": { "duration": 2, "loop": true, "y": { "keys": [[0, 0], [1, -10], [2, 0]] } },
      "action": { "duration": 0.5, "y": { "keys": [[0, 0], [0.5, 40]] }, "alpha": { "keys": [[0, 0], [0.5, 1]] } },
      "pulse": { "duration": 1, "loop": true, "scale": { "keys": [[0, 1], [0.5, 2], [1, 1]] } }
    }
  })", "figure.json"), "figure.json");
}

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  SkeletonAnimation& Add(SkeletonData data = Figure()) {
    auto& figure = canvas.AddChild<SkeletonAnimation>("figure", loop, std::move(data));
    figure.Place({0, 0}, {100, 200}, {200, 400});  // pivot at the top-left corner
    return figure;
  }

  // The routine's resume time, if it resumed.
  Routine Await(TrackEntry entry, std::optional<double>& resumedAt) {
    co_await WaitForComplete(entry);
    resumedAt = loop.Time();
  }

  DrawImage Drawn() {
    const DrawList list = canvas.Render();
    EXPECT_EQ(list.commands.size(), 1u);
    return std::get<DrawImage>(list.commands.at(0));
  }

  ManualClock clock;
  ManualFrameLoop loop{clock};
  Canvas canvas;
};

TEST_F(SkeletonAnimationTest, TheStartingAnimationLoopsOnTrackZeroFromCreation) {
  SkeletonAnimation& figure = Add();
  EXPECT_EQ(figure.Skin(), "Casual");
  EXPECT_EQ(figure.Current(0).AnimationName(), "idle");
  EXPECT_TRUE(figure.Current(0).Loop());
  loop.Advance(0.5);
  EXPECT_NEAR(figure.Pose().y, -5, 1e-3);
  loop.Advance(2);  // 2.5 s: half a second into the second loop
  EXPECT_NEAR(figure.Pose().y, -5, 1e-3);
  EXPECT_TRUE(figure.Current(0).IsComplete());  // completed with its first loop, still playing
  EXPECT_FALSE(figure.Current(0).IsEnded());
}

TEST_F(SkeletonAnimationTest, ASinglePlayCompletesAtItsDurationAndHoldsItsLastFrame) {
  SkeletonAnimation& figure = Add();
  const TrackEntry action = figure.SetAnimation(1, "action");
  EXPECT_FALSE(action.Loop());
  std::optional<double> resumedAt;
  RoutineHandle waiting = loop.Start(Await(action, resumedAt));
  loop.Advance(0.45);
  EXPECT_FALSE(action.IsComplete());
  EXPECT_FALSE(resumedAt);
  loop.Advance(0.2);
  EXPECT_TRUE(action.IsComplete());
  ASSERT_TRUE(resumedAt);
  // Completed on the frame reaching 0.5 s; the wait sees it on the next frame.
  EXPECT_NEAR(*resumedAt, 0.5 + kDefaultFrameStep, 1e-6);
  loop.Advance(1);
  EXPECT_FLOAT_EQ(figure.Pose().y, 40);  // track 1 overrides the idle's bob and holds
  EXPECT_FLOAT_EQ(figure.Pose().alpha, 1);
}

TEST_F(SkeletonAnimationTest, AHigherTrackOverridesOnlyTheChannelsItDrivesUntilCleared) {
  SkeletonAnimation& figure = Add();
  figure.SetAnimation(2, "pulse");
  loop.Advance(0.5);
  EXPECT_NEAR(figure.Pose().scale, 2, 1e-3);
  EXPECT_NEAR(figure.Pose().y, -5, 1e-3);  // track 0 still bobs
  const TrackEntry pulse = figure.Current(2);
  figure.ClearTrack(2);
  EXPECT_TRUE(pulse.IsEnded());
  EXPECT_TRUE(figure.Current(2).IsEnded());  // nothing plays there
  loop.Advance(kDefaultFrameStep);
  EXPECT_FLOAT_EQ(figure.Pose().scale, 1);  // back to the setup pose at once, no mixing
}

TEST_F(SkeletonAnimationTest, AReplacedOrDestroyedAnimationReleasesItsWaiters) {
  SkeletonAnimation& figure = Add();
  std::optional<double> replacedAt;
  std::optional<double> destroyedAt;
  RoutineHandle first = loop.Start(Await(figure.SetAnimation(1, "action"), replacedAt));
  loop.Advance(0.1);
  const TrackEntry second = figure.SetAnimation(1, "action");  // from its start again
  loop.Advance(kDefaultFrameStep);
  ASSERT_TRUE(replacedAt);
  EXPECT_NEAR(second.TrackTime(), kDefaultFrameStep, 1e-9);

  RoutineHandle third = loop.Start(Await(second, destroyedAt));
  figure.Destroy();
  EXPECT_TRUE(second.IsEnded());
  loop.Advance(kDefaultFrameStep);
  EXPECT_TRUE(destroyedAt);
}

TEST_F(SkeletonAnimationTest, AnInactiveFigureStandsStill) {
  SkeletonAnimation& figure = Add();
  const TrackEntry action = figure.SetAnimation(1, "action");
  loop.Advance(0.25);
  figure.active = false;
  loop.Advance(5);
  EXPECT_NEAR(action.TrackTime(), 0.25, 1e-6);
  EXPECT_FALSE(action.IsComplete());
  figure.active = true;
  loop.Advance(0.3);
  EXPECT_TRUE(action.IsComplete());
}

TEST_F(SkeletonAnimationTest, AnUnknownAnimationLeavesTheTrackAsItWas) {
  SkeletonAnimation& figure = Add();
  const LogCapture log;
  const TrackEntry missing = figure.SetAnimation(0, "dance");
  EXPECT_TRUE(missing.IsEnded());
  EXPECT_TRUE(log.Contains("Animation not found: dance"));
  EXPECT_EQ(figure.Current(0).AnimationName(), "idle");
}

TEST_F(SkeletonAnimationTest, DrawsTheCurrentSkinPosedAboutItsPivot) {
  SkeletonAnimation& figure = Add();
  EXPECT_EQ(Drawn().sprite.path, "Art/Anna/Casual.svg");
  EXPECT_FALSE(figure.SetSkin("Swimsuit"));
  EXPECT_EQ(figure.Skin(), "Casual");
  EXPECT_TRUE(figure.SetSkin("Dress"));
  EXPECT_EQ(Drawn().sprite.path, "Art/Anna/Dress.svg");

  figure.ClearTrack(0);
  figure.SetAnimation(1, "action");
  figure.SetAnimation(2, "pulse");
  loop.Advance(0.25);  // y 20, alpha 0.5, scale 1.5
  const DrawImage posed = Drawn();
  EXPECT_NEAR(posed.rect.x, 100, 1e-3);  // the top-left pivot stays put
  EXPECT_NEAR(posed.rect.y, 220, 1e-3);
  EXPECT_NEAR(posed.rect.w, 300, 1e-3);
  EXPECT_NEAR(posed.rect.h, 600, 1e-3);
  EXPECT_NEAR(posed.color.a, 0.5, 1e-3);

  figure.SetSlotsToSetupPose();
  EXPECT_EQ(figure.Pose(), SkeletonPose{});
  EXPECT_NEAR(Drawn().rect.w, 200, 1e-3);
  loop.Advance(kDefaultFrameStep);  // the tracks apply again
  EXPECT_GT(figure.Pose().scale, 1);

  figure.enabled = false;
  EXPECT_TRUE(canvas.Render().commands.empty());
}

}  // namespace
}  // namespace engine::testing
