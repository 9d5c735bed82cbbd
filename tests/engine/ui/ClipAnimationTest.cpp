/*
 * Plays named clips on a hand-driven loop and watches two floats that the clips write. Each clip
 * is a function returning a new Sequence, and one animation plays one clip at a time. Starting
 * another clip or stopping leaves the floats as they were, while a failed Play changes nothing.
 */
#include "engine/ui/ClipAnimation.h"

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"

namespace {

class ClipAnimationTest : public ::testing::Test {
 protected:
  ClipAnimationTest() {
    // A glow that fades in over a second, and a spin that never ends by itself.
    anim.AddClip("Glow", [this] {
      engine::Sequence clip;
      clip.Append(engine::FadeTween(0, 1, 1, [this](float a) { glow = a; }));
      return clip;
    });
    anim.AddClip("Spin", [this] {
      engine::Sequence clip;
      // A full turn takes two seconds, so half a second gives 90 degrees; the endless loop means
      // only Stop or another clip ends it.
      clip.Append(engine::Tween(0.f, 360.f, 2, [this](float r) { spin = r; }).SetLoops(-1));
      return clip;
    });
  }

  // Members are built in this order, and each of the first three needs the one before it.
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::ClipAnimation anim{loop};
  float glow = -1;
  float spin = -1;
};

TEST_F(ClipAnimationTest, TheFirstClipIsTheDefaultAndEndsByItself) {
  EXPECT_FALSE(anim.IsPlaying());
  ASSERT_TRUE(anim.Play());
  EXPECT_TRUE(anim.IsPlaying("Glow"));
  EXPECT_FALSE(anim.IsPlaying("Spin"));
  loop.Advance(0.5);
  EXPECT_NEAR(glow, 0.5f, 0.02f);
  loop.Advance(0.6);
  EXPECT_FLOAT_EQ(glow, 1);
  EXPECT_FALSE(anim.IsPlaying());
}

TEST_F(ClipAnimationTest, PlayingAnotherClipOrStoppingLeavesWhatItMovedWhereItIs) {
  anim.Play();
  loop.Advance(0.5);
  ASSERT_TRUE(anim.Play("Spin"));
  loop.Advance(0.5);
  const float glowWhenReplaced = glow;
  EXPECT_LT(glowWhenReplaced, 1);
  EXPECT_NEAR(spin, 90, 3);
  loop.Advance(10);
  EXPECT_TRUE(anim.IsPlaying("Spin"));  // loops until stopped
  EXPECT_EQ(glow, glowWhenReplaced);

  anim.Stop();
  const float spinWhenStopped = spin;
  loop.Advance(1);
  EXPECT_FALSE(anim.IsPlaying());
  EXPECT_EQ(spin, spinWhenStopped);

  anim.Play("Glow");  // from its start again
  loop.Advance(0.1);
  EXPECT_NEAR(glow, 0.1f, 0.02f);
}

TEST_F(ClipAnimationTest, AnUnknownClipIsLoggedAndTheOnePlayingGoesOn) {
  anim.Play("Spin");
  // Capturing has to begin before the failing call, whose message is checked below.
  const engine::LogCapture log;
  EXPECT_FALSE(anim.Play("Jump"));
  EXPECT_TRUE(log.Contains("Animation clip not found: Jump"));
  EXPECT_TRUE(anim.IsPlaying("Spin"));

  engine::ClipAnimation empty{loop};
  EXPECT_FALSE(empty.Play());
  EXPECT_FALSE(empty.IsPlaying());
}

}  // namespace
