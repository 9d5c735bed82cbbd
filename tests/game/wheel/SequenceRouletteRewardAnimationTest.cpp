// The prize presentation's timing on the manual clock: the pop-in, the copies flying one after
// another on their arcs, the action when the first lands, the end after the icon's own flight; the
// jackpot's sequence; and prizes that cannot be shown, which must still pay and end.
#include "game/wheel/SequenceRouletteRewardAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/game/wheel/PrizePresentationFixture.h"

namespace {

using FlyDirection = SequenceRouletteRewardAnimation::FlyDirection;

constexpr double kFrame = engine::kDefaultFrameStep;

// Signed distance of `point` from the line start -> end: negative on the left of the flight (the
// canvas's y grows downwards), positive on its right.
float SideOf(engine::Vec2 point, engine::Vec2 start, engine::Vec2 end) {
  const engine::Vec2 d = end - start;
  const engine::Vec2 p = point - start;
  return (d.x * p.y - d.y * p.x) / d.Length();
}

class SequenceRouletteRewardAnimationTest : public PrizePresentationTest {
 protected:
  engine::Image& Copy(std::size_t index) {
    return dynamic_cast<engine::Image&>(Presentation().container.Child(index));
  }
  std::size_t ShownCopies() {
    std::size_t shown = 0;
    for (std::size_t i = 0; i < Presentation().container.ChildCount(); ++i) shown += Copy(i).active ? 1 : 0;
    return shown;
  }
  void ExpectStageCleared() {
    auto& p = Presentation();
    for (const engine::Node* part : std::initializer_list<const engine::Node*>{
             &p.rewardImage, &p.rewardCountText, &p.rays, &p.fx, &p.animationBackground}) {
      EXPECT_FALSE(part->active) << part->name;
    }
    EXPECT_FALSE(p.anim.IsPlaying());
    EXPECT_EQ(ShownCopies(), 0u);
  }
};

struct Route {
  ResourceType type;
  const char* target;
  FlyDirection direction;
};

void PrintTo(const Route& route, std::ostream* out) { *out << ToString(route.type); }

class PrizeRouteTest : public SequenceRouletteRewardAnimationTest, public ::testing::WithParamInterface<Route> {};

TEST_P(PrizeRouteTest, TenCopiesFlyOnAnArcAndTheActionRunsWhenTheFirstLands) {
  const Route route = GetParam();
  engine::Node& target = Counter(route.target);
  const engine::Vec2 iconHome = Presentation().rewardImage.anchoredPosition;
  const engine::Vec2 start = CentreOf(Presentation().rewardImage);
  Present(route.type, 150);
  EXPECT_EQ(Presentation().rewardCountText.text, "+150");
  EXPECT_EQ(Presentation().rewardImage.sprite.path, "Art/Icons/" + std::string(ToString(route.type)) + ".svg");
  EXPECT_EQ(Presentation().rays.sprite, animationSettings.GetRaysSprite(route.type));
  EXPECT_EQ(Presentation().fx.sprite, animationSettings.GetFXSprite(route.type));

  loop.Advance(1.45);  // pop-in and sparks
  EXPECT_TRUE(Presentation().rewardImage.active);
  EXPECT_TRUE(Presentation().sparksParticles.IsPlaying());
  EXPECT_EQ(ShownCopies(), 0u);

  // Half-way through its flight the first copy is well off the straight line, on the route's side.
  loop.Advance(2.0 - loop.Time());
  const float bulge = SideOf(CentreOf(Copy(0)), start, CentreOf(target));
  const float peak = (CentreOf(target) - start).Length() * Presentation().arcHeightFactor;
  EXPECT_GT(std::abs(bulge), 0.8f * peak);
  EXPECT_EQ(bulge < 0, route.direction == FlyDirection::Left);

  // The first copy lands at 2.5 s: the action runs once, with that copy on the counter.
  std::set<const engine::Node*> flown;
  float iconScaleAtFlight = 0;
  while (endedAt.empty() && loop.Time() < 10) {
    for (std::size_t i = 0; i < Presentation().container.ChildCount(); ++i) {
      if (Copy(i).active) flown.insert(&Copy(i));
    }
    if (loop.Time() < 4.1) iconScaleAtFlight = Presentation().rewardImage.scale;
    loop.Advance(kFrame);
    if (actionAt.size() == 1 && actionAt[0] == loop.Time()) {
      EXPECT_NEAR(actionAt[0], 2.5, 2 * kFrame);
      ExpectNear(CentreOf(Copy(0)), CentreOf(target), 1);
      EXPECT_FALSE(Copy(0).active);  // back in the pool
      EXPECT_TRUE(endedAt.empty());
    }
  }
  EXPECT_EQ(flown.size(), 10u);
  EXPECT_EQ(Presentation().container.ChildCount(), 10u);
  EXPECT_NEAR(iconScaleAtFlight, 1, 0.01);  // the pulses leave the icon at its own size
  // 1.5 s of pop-in and sparks, ten launches 0.25 s apart, a frame, then the icon's 1 s flight.
  ASSERT_EQ(endedAt.size(), 1u);
  EXPECT_NEAR(endedAt[0], 5.0, 3 * kFrame);
  EXPECT_EQ(actionAt.size(), 1u);
  ExpectStageCleared();
  EXPECT_EQ(Presentation().rewardImage.anchoredPosition, iconHome);
  EXPECT_EQ(Presentation().objectPool.size(), 10u);
  EXPECT_FLOAT_EQ(target.scale, 1);
}

INSTANTIATE_TEST_SUITE_P(Types, PrizeRouteTest,
                         ::testing::Values(Route{ResourceType::Money, "dollars", FlyDirection::Left},
                                           Route{ResourceType::Energy, "energy", FlyDirection::Left},
                                           Route{ResourceType::Crystals, "crystals", FlyDirection::Right},
                                           Route{ResourceType::EventValue, "strawberry", FlyDirection::Left}),
                         [](const auto& info) { return std::string(ToString(info.param.type)); });

TEST_F(SequenceRouletteRewardAnimationTest, APrizeOfOneFliesTheIconAloneAndItsLandingRunsTheAction) {
  engine::Vec2 iconAtAction;
  Present(ResourceType::Crystals, 1, [&] { iconAtAction = CentreOf(Presentation().rewardImage); });
  while (actionAt.empty() && loop.Time() < 5) {
    EXPECT_EQ(ShownCopies(), 0u);
    loop.Advance(kFrame);
  }
  ASSERT_EQ(actionAt.size(), 1u);
  EXPECT_NEAR(actionAt[0], 2.5, 2 * kFrame);
  ExpectNear(iconAtAction, CentreOf(Counter("crystals")), 1);
  EXPECT_EQ(Presentation().container.ChildCount(), 0u);
  EXPECT_EQ(events, (std::vector<std::string>{"action", "end"}));  // the landing also ends it
  EXPECT_EQ(endedAt[0], actionAt[0]);
}

TEST_F(SequenceRouletteRewardAnimationTest, TheNextPrizeTakesItsCopiesFromThePoolInTheOrderTheyCameBack) {
  Present(ResourceType::Money, 150);
  RunToEnd();
  std::vector<const engine::Node*> returned(Presentation().objectPool.begin(), Presentation().objectPool.end());

  Present(ResourceType::Energy, 3);
  loop.Advance(1.55);  // the first copy has just left
  EXPECT_EQ(Presentation().container.ChildCount(), 10u);
  ASSERT_EQ(Presentation().objectPool.size(), 7u);
  EXPECT_EQ(Presentation().objectPool.front(), returned[3]);
  EXPECT_TRUE(returned[0]->active);
  EXPECT_EQ(dynamic_cast<const engine::Image*>(returned[1])->sprite.path, "Art/Icons/Energy.svg");
  RunToEnd();
  EXPECT_EQ(actionAt.size(), 2u);
  EXPECT_EQ(endedAt.size(), 2u);
}

TEST_F(SequenceRouletteRewardAnimationTest, TheJackpotRunsItsActionOnArrivalAndThenEnds) {
  engine::Node& target = Counter("dollars");
  const engine::Vec2 iconHome = Presentation().rewardImage.anchoredPosition;
  Present(ResourceType::Jackpot, 500);
  EXPECT_TRUE(Presentation().anim.IsPlaying(SequenceRouletteRewardAnimation::JackpotClip));
  EXPECT_TRUE(Presentation().rewardCountText.active);

  loop.Advance(1.1);
  EXPECT_TRUE(Presentation().sparksParticles.IsPlaying());
  EXPECT_TRUE(Presentation().jackpotParticles.IsPlaying());
  loop.Advance(1.5);
  EXPECT_GT(Presentation().rewardImage.scale, 1.01f);  // pulsing
  EXPECT_EQ(Presentation().container.ChildCount(), 0u);

  RunToEnd();
  // 0.2 s, 0.8 s to the bursts, 2 s of them, the pause, then a 0.5 s flight of the icon alone.
  ASSERT_EQ(actionAt.size(), 1u);
  EXPECT_NEAR(actionAt[0], 3.75, 3 * kFrame);
  EXPECT_EQ(events, (std::vector<std::string>{"action", "end"}));
  EXPECT_EQ(endedAt[0], actionAt[0]);
  EXPECT_FALSE(Presentation().jackpotParticles.IsPlaying());
  ExpectStageCleared();
  EXPECT_EQ(Presentation().rewardImage.anchoredPosition, iconHome);
  EXPECT_FLOAT_EQ(target.scale, 1);
}

struct Unshowable {
  const char* name;
  ResourceType type;
  int count;
};

void PrintTo(const Unshowable& prize, std::ostream* out) { *out << prize.name; }

class UnshowablePrizeTest : public SequenceRouletteRewardAnimationTest,
                            public ::testing::WithParamInterface<Unshowable> {};

// The wheel waits for the end before it moves on, and the action is what pays the counter.
TEST_P(UnshowablePrizeTest, StillRunsItsActionOnceAndEnds) {
  Present(GetParam().type, GetParam().count);
  RunToEnd();
  EXPECT_EQ(events, (std::vector<std::string>{"action", "end"}));
  loop.Advance(3);
  EXPECT_EQ(events.size(), 2u);
  ExpectStageCleared();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnshowablePrizeTest,
                         ::testing::Values(Unshowable{"DefaultType", ResourceType::Default, 100},
                                           Unshowable{"UnknownNumber", static_cast<ResourceType>(42), 5},
                                           Unshowable{"NoMoney", ResourceType::Money, 0},
                                           Unshowable{"NoCrystals", ResourceType::Crystals, 0},
                                           Unshowable{"NegativeEnergy", ResourceType::Energy, -3},
                                           Unshowable{"NoJackpot", ResourceType::Jackpot, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceRouletteRewardAnimationTest, AnUnknownTypeEndsOnTheNextFrameWithoutShowingAnything) {
  Present(ResourceType::Default, 100);
  EXPECT_TRUE(events.empty());  // not from inside the wheel's own publish
  loop.Advance(kFrame);
  EXPECT_EQ(events, (std::vector<std::string>{"action", "end"}));
  EXPECT_FALSE(Presentation().rewardImage.active);
  EXPECT_FALSE(Presentation().anim.IsPlaying());
}

TEST_F(SequenceRouletteRewardAnimationTest, TheArcHasItsEndsAndPeaksHalfWayOnTheNamedSide) {
  const engine::Vec2 start{540, 840};
  const engine::Vec2 end{540, 240};  // straight up, 600 px
  const auto left = Presentation().CreateArcPath(start, end, FlyDirection::Left, 20, 0.5f);
  ASSERT_EQ(left.size(), 22u);
  EXPECT_EQ(left.front(), start);
  EXPECT_EQ(left[20], end);
  EXPECT_EQ(left[21], end);
  ExpectNear(left[10], {540 - 300, 540}, 0.01f);  // half the distance out, to the left
  ExpectNear(left[5], {540 - 300 * 0.75f, 840 - 150}, 0.01f);  // 4t(1 - t) of it at t = 1/4

  const auto right = Presentation().CreateArcPath(start, end, FlyDirection::Right, 20, 0.5f);
  ExpectNear(right[10], {540 + 300, 540}, 0.01f);

  const auto few = Presentation().CreateArcPath(start, end, FlyDirection::Left, 4, 0.25f);
  ASSERT_EQ(few.size(), 6u);
  ExpectNear(few[2], {540 - 150, 540}, 0.01f);

  for (const engine::Vec2 point : Presentation().CreateArcPath(start, start, FlyDirection::Left, 20, 0.5f)) {
    EXPECT_EQ(point, start);
  }
}

}  // namespace
