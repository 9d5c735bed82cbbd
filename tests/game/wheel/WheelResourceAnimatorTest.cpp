// The wheel's resource animator: which view plays what, the skins it puts on, and the count of
// animations under way that IsPlaying answers from.
#include "game/wheel/WheelResourceAnimator.h"

#include <gtest/gtest.h>

#include "engine/data/Json.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"

namespace {

// Drives the animator with two small skeletons on a manual clock, so a test decides exactly how
// far an animation has got. The fixture builds the skeletons from inline JSON and hands them to
// Construct; a test then calls a play method, looks at the view, moves the loop and looks again.
// Three things have to agree: whether the view is active, which animation is current on track 0,
// and the count of animations under way.
engine::SkeletonData Skeleton(const char* name, const char* json) {
  return engine::ReadSkeletonData(engine::ParseJson(json, name), name);
}

class WheelResourceAnimatorTest : public ::testing::Test {
 protected:
  WheelResourceAnimatorTest() {
    AnimationSettings settings;
    // The tests count in these durations: 1 s for win, 2 s for jackpot, 0.5 s for start and 0.8 s
    // for collect. Changing one shifts the Advance calls below.
    settings.moneySkeleton = Skeleton("money", R"({
      "defaultSkin": "Coins", "skins": {"Coins": "Art/Coins.svg"},
      "animations": {"win": {"duration": 1}, "jackpot": {"duration": 2}}})");
    settings.resourcesSkeleton = Skeleton("resources", R"({
      "defaultSkin": "Energy",
      "skins": {"Energy": "Art/E.svg", "Cristall": "Art/C.svg", "Dialoge": "Art/D.svg", "Heart": "Art/H.svg",
                "Strawberry": "Art/S.svg"},
      "animations": {"start": {"duration": 0.5}, "collect": {"duration": 0.8}}})");
    animator.Construct(settings);
  }

  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  WheelResourceAnimator animator{canvas, loop};
};

TEST_F(WheelResourceAnimatorTest, TheMoneyViewShowsWhileItsAnimationPlays) {
  EXPECT_FALSE(animator.money.active);
  EXPECT_FALSE(animator.resources.active);
  EXPECT_FALSE(animator.IsPlaying());

  animator.PlayMoney();
  EXPECT_TRUE(animator.money.active);
  EXPECT_EQ(animator.money.Current(0).AnimationName(), "win");
  EXPECT_EQ(animator.PlayCount(), 1);
  // The two steps straddle the win's end: 0.95 s falls short of its 1 s, 1.05 s is past it.
  loop.Advance(0.95);
  EXPECT_TRUE(animator.IsPlaying());
  loop.Advance(0.1);
  EXPECT_FALSE(animator.IsPlaying());
  EXPECT_FALSE(animator.money.active);

  animator.Jackpot();
  EXPECT_EQ(animator.money.Current(0).AnimationName(), "jackpot");
  loop.Advance(2.05);
  EXPECT_FALSE(animator.money.active);
}

// The win cut short never completes: it stops counting, and only the jackpot's end hides the view.
TEST_F(WheelResourceAnimatorTest, AnAnimationReplacedBeforeItsEndStopsCountingWithoutHidingTheView) {
  animator.PlayMoney();
  // The win would end at 1 s; the jackpot, begun at 0.5 s, ends at 2.5 s. The steps below stop at
  // 0.6, 1.6 and 2.6 s, so the middle one lies between the two ends.
  loop.Advance(0.5);
  animator.PlayJackpot();
  loop.Advance(0.1);
  EXPECT_EQ(animator.PlayCount(), 1);
  loop.Advance(1.0);  // past where the win would have ended
  EXPECT_TRUE(animator.money.active);
  loop.Advance(1.0);
  EXPECT_EQ(animator.PlayCount(), 0);
  EXPECT_FALSE(animator.money.active);
}

TEST_F(WheelResourceAnimatorTest, APrizeWearsItsSkinAndPlaysStartThenCollect) {
  struct Case {
    const char* name;
    bool resource;  // PlayResource, else PlayPrize
    // An int, so that one table holds values of both enums; the loop casts it back to the right
    // one.
    int type;
    const char* skin;
  };
  for (const Case& c : {Case{"Energy", true, static_cast<int>(ResourceType::Energy), "Energy"},
                        Case{"Crystals", true, static_cast<int>(ResourceType::Crystals), "Cristall"},
                        Case{"Dialoge", false, static_cast<int>(RouletteRewardType::Dialoge), "Dialoge"},
                        Case{"Flirt", false, static_cast<int>(RouletteRewardType::Flirt), "Heart"},
                        Case{"EventValue", false, static_cast<int>(RouletteRewardType::EventValue), "Strawberry"}}) {
    SCOPED_TRACE(c.name);
    if (c.resource) {
      animator.PlayResource(static_cast<ResourceType>(c.type));
    } else {
      animator.PlayPrize(static_cast<RouletteRewardType>(c.type));
    }
    EXPECT_EQ(animator.resources.Skin(), c.skin);
    EXPECT_TRUE(animator.resources.active);
    EXPECT_EQ(animator.resources.Current(0).AnimationName(), "start");
    // At 0.55 s start has given way to collect; 0.8 s more makes 1.35 s, past the 1.3 s of the
    // pair.
    loop.Advance(0.55);
    EXPECT_EQ(animator.resources.Current(0).AnimationName(), "collect");
    EXPECT_EQ(animator.PlayCount(), 1);
    loop.Advance(0.8);
    EXPECT_FALSE(animator.resources.active);
    EXPECT_FALSE(animator.IsPlaying());
  }
}

TEST_F(WheelResourceAnimatorTest, APrizeWithoutASkinPlaysNothing) {
  animator.PlayResource(ResourceType::Money);
  animator.PlayPrize(RouletteRewardType::Jackpot);
  animator.PlayPrize(RouletteRewardType::Crystals);  // a wheel cell, not the resource of that name
  EXPECT_FALSE(animator.resources.active);
  EXPECT_FALSE(animator.IsPlaying());
}

}  // namespace
