// Eases, tweens and sequences, stepped by the frame loop.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/engine/time/LoopFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pair;

// The classic forms of each curve, written independently of the engine's.
struct EaseCase {
  const char* name;
  Ease ease;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  double (*reference)(double);
};

// Whatever its value, the OutBack formula below still gives 0 at 0 and 1 at 1; it only sets how
// far the curve rises above 1 in between, to about 1.088 at 0.5.
constexpr double kBack = 1.70158;

const EaseCase kEases[] = {
    {"Linear", Ease::Linear, [](double t) { return t; }},
    {"InOutSine", Ease::InOutSine,
     [](double t) { return std::pow(std::sin(std::numbers::pi * t / 2), 2); }},
    {"OutBack", Ease::OutBack,
     [](double t) {
       t -= 1;
       return t * t * ((kBack + 1) * t + kBack) + 1;
     }},
    {"OutCubic", Ease::OutCubic,
     [](double t) {
       t -= 1;
       return t * t * t + 1;
     }},
    {"OutQuad", Ease::OutQuad, [](double t) { return -t * (t - 2); }},
    {"InOutQuad", Ease::InOutQuad,
     [](double t) {
       // Doubling t splits the curve into two halves that meet at 0.5. For t = 0.75 it becomes
       // 1.5, then 0.5 after the shift, and the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
       t *= 2;
       if (t < 1) return 0.5 * t * t;
       t -= 1;
       return -0.5 * (t * (t - 2) - 1);
     }},
    {"InOutQuart", Ease::InOutQuart,
     [](double t) {
       // Here the second half is shifted by 2, so t runs from -1 to 0: 0.75 becomes -0.5 and gives
       // -0.5 * (0.0625 - 2) = 0.96875.
       t *= 2;
       if (t < 1) return 0.5 * t * t * t * t;
       t -= 2;
       return -0.5 * (t * t * t * t - 2);
     }},
};

class EaseTest : public LoopFixture, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTest, EndsAreExactAndTheCurveMatchesItsFormula) {
  const EaseCase& c = GetParam();
  // The ends are compared exactly because a finished tween must land on its end value with no
  // rounding left; points inside only have to agree between two ways of writing the same curve.
  EXPECT_EQ(ApplyEase(c.ease, 0), 0);
  EXPECT_EQ(ApplyEase(c.ease, 1), 1);
  for (double t : {0.25, 0.5, 0.75}) EXPECT_NEAR(ApplyEase(c.ease, t), c.reference(t), 1e-12) << t;
}

TEST_P(EaseTest, ATweenFollowsItsEaseAndLandsOnItsEnd) {
  const EaseCase& c = GetParam();
  float value = -1;
  auto tween = loop.Play(Tween(2.f, 12.f, 2.0, [&](float v) { value = v; }).SetEase(c.ease));
  // Half a second of two is a progress of 0.25, so Linear, for one, should stand at 2 + 10 * 0.25
  // = 4.5.
  loop.Advance(0.5);
  EXPECT_THAT(value, FloatNear(static_cast<float>(2 + 10 * c.reference(0.25)), 1e-5f));
  loop.Advance(0.5);
  EXPECT_THAT(value, FloatNear(static_cast<float>(2 + 10 * c.reference(0.5)), 1e-5f));
  loop.Advance(1.0);
  EXPECT_EQ(value, 12.f);
  EXPECT_FALSE(tween.Active());
}

// The generator puts the ease's name into the test name, so names in the table must be unique and
// made only of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Eases, EaseTest, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

class TweenTest : public LoopFixture {
 protected:
  // Counting writes tells a tween that wrote the same value again from one that wrote nothing. The
  // starting -1 lies outside the ranges tweened in these tests.
  std::function<void(float)> Set() {
    return [this](float v) {
      value = v;
      ++writes;
    };
  }
  float value = -1;
  int writes = 0;
};

TEST_F(TweenTest, WritesNothingBeforeItsFirstFrameNorDuringItsDelay) {
  auto tween = loop.Play(Tween(0.f, 1.f, 1.0, Set()).SetDelay(0.5));
  EXPECT_EQ(writes, 0);
  loop.Advance(0.49);
  EXPECT_EQ(writes, 0);
  // 0.49 + 0.26 is 0.75, of which 0.5 was delay, leaving a quarter of the one-second tween.
  loop.Advance(0.26);
  EXPECT_THAT(value, FloatNear(0.25f, 1e-5f));
}

TEST_F(TweenTest, ATweenPlayedDuringAFrameStartsOnTheNextOne) {
  TweenHandle tween;
  // Timers run before tweens within a frame, so without a rule against it this tween would be
  // stepped in the very frame that created it.
  auto timer = loop.After(1, [&] { tween = loop.Play(Tween(0.f, 1.f, 1.0, Set())); });
  loop.Advance(1, 1);
  EXPECT_EQ(writes, 0);
  loop.Advance(0.25, 0.25);
  EXPECT_THAT(value, FloatNear(0.25f, 1e-5f));
}

TEST_F(TweenTest, OnCompleteRunsOnceAfterTheEndValue) {
  std::vector<float> atComplete;
  auto tween =
      loop.Play(Tween(0.f, 5.f, 1.0, Set()).OnComplete([&] { atComplete.push_back(value); }));
  loop.Advance(3);
  EXPECT_THAT(atComplete, ElementsAre(5.f));
}

TEST_F(TweenTest, KillOrDroppingTheHandleStopsWithoutCompleting) {
  bool completed = false;
  auto tween = loop.Play(Tween(0.f, 1.f, 1.0, Set()).OnComplete([&] { completed = true; }));
  loop.Advance(0.5);
  const int writesSoFar = writes;
  tween.Kill();
  {
    auto dropped = loop.Play(Tween(0.f, 1.f, 1.0, Set()).OnComplete([&] { completed = true; }));
  }
  loop.Advance(2);
  // Both tweens share one counter, so this covers the killed one and the dropped one together.
  EXPECT_EQ(writes, writesSoFar);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(tween.Active());
}

TEST_F(TweenTest, CompleteJumpsToTheEnd) {
  int completions = 0;
  auto tween = loop.Play(Tween(0.f, 8.f, 10.0, Set()).OnComplete([&] { ++completions; }));
  loop.Advance(1);
  tween.Complete();
  EXPECT_EQ(value, 8.f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.Active());
  const int writesSoFar = writes;
  loop.Advance(20);
  // On a finished tween Complete does nothing: no second write and no second callback.
  tween.Complete();
  EXPECT_EQ(writes, writesSoFar);
  EXPECT_EQ(completions, 1);
}

struct LoopCase {
  int count;
  LoopType type;
  double time;
  float expected;
};

TEST_F(TweenTest, LoopsRestartOrAlternate) {
  // Yoyo runs every second pass backwards. At 1.25 the second pass is a quarter done, giving 1 -
  // 0.25 = 0.75; two passes end back at 0 and three at 1. At 101.25 the 102nd pass is running,
  // again a backward one.
  const LoopCase cases[] = {
      {2, LoopType::Restart, 0.25, 0.25f},  {2, LoopType::Restart, 1.25, 0.25f},
      {2, LoopType::Restart, 5.0, 1.f},     {3, LoopType::Yoyo, 1.25, 0.75f},
      {3, LoopType::Yoyo, 2.25, 0.25f},     {3, LoopType::Yoyo, 5.0, 1.f},
      {2, LoopType::Yoyo, 5.0, 0.f},        {-1, LoopType::Yoyo, 101.25, 0.75f},
      {-1, LoopType::Restart, 100.5, 0.5f},
  };
  for (const LoopCase& c : cases) {
    // A clock and loop for each case start its time at zero.
    ManualClock caseClock;
    ManualFrameLoop caseLoop(caseClock);
    float v = -1;
    auto tween =
        caseLoop.Play(Tween(0.f, 1.f, 1.0, [&](float x) { v = x; }).SetLoops(c.count, c.type));
    // 0.25 has an exact binary form, so even 405 frames add up to 101.25 without drift.
    caseLoop.Advance(c.time, 0.25);
    EXPECT_THAT(v, FloatNear(c.expected, 1e-5f)) << c.count << " loops at " << c.time;
    const bool playing = c.count < 0 || c.time < c.count * 1.0;
    EXPECT_EQ(tween.Active(), playing) << c.count << " loops at " << c.time;
  }
}

TEST_F(TweenTest, CompleteLeavesAnEndlessTweenRunning) {
  auto pulse = loop.Play(Tween(1.25f, 1.f, 1.0, Set()).SetLoops(-1, LoopType::Yoyo));
  // An endless tween has no last value to jump to, so the call must leave it playing.
  pulse.Complete();
  loop.Advance(10);
  EXPECT_TRUE(pulse.Active());
}

TEST_F(TweenTest, PathMovesAtConstantSpeedAlongItsPoints) {
  // The arc paths built for flights end with two equal points; that must not trip the maths.
  const std::vector<Vec2> path = {{0, 0}, {10, 0}, {10, 30}, {10, 30}};
  Vec2 at{-1, -1};
  auto tween = loop.Play(Tween::Path(path, 4.0, [&](Vec2 p) { at = p; }));
  const std::pair<double, Vec2> expected[] = {
      {0.5, {5, 0}}, {1.0, {10, 0}}, {2.0, {10, 10}}, {4.0, {10, 30}}};
  double now = 0;
  for (const auto& [time, point] : expected) {
    loop.Advance(time - now);
    now = time;
    EXPECT_NEAR(at.x, point.x, 1e-4) << time;
    EXPECT_NEAR(at.y, point.y, 1e-4) << time;
  }
}

TEST_F(TweenTest, FadeStaysWithinOpacityUnderAnOvershootingEase) {
  auto fade = loop.Play(FadeTween(0.f, 1.f, 1.0, Set()).SetEase(Ease::OutBack));
  loop.Advance(0.5);  // OutBack is near 1.09 here
  // An exact match needs the clamp to come after the ease, since limiting only the progress would
  // let the overshoot through.
  EXPECT_EQ(value, 1.f);
}

class SequenceTest : public LoopFixture {
 protected:
  std::function<void()> Mark(std::string what) {
    return [this, what] { events.emplace_back(what, loop.Time()); };
  }
  // The tween writes nothing of use; it leaves its mark when it completes, so events list the
  // order in which steps end, not start.
  Tween Step(std::string what, double duration) {
    return Tween(0.f, 1.f, duration, [](float) {}).OnComplete(Mark(std::move(what)));
  }
  // a and b start together at 0, and what follows waits for the longer one. The interval runs from
  // 1.0 to 1.5, where the callback fires, and c runs from 1.5 to 2.0, where the sequence
  // completes.
  Sequence Build() {
    Sequence s;
    s.Append(Step("a", 0.5))
        .Join(Step("b", 1.0))
        .AppendInterval(0.5)
        .AppendCallback(Mark("callback"))
        .Append(Step("c", 0.5))
        .OnComplete(Mark("sequence"));
    return s;
  }
  std::vector<std::pair<std::string, double>> events;
};

TEST_F(SequenceTest, AppendJoinIntervalAndCallbackKeepTheirOrderAndTimes) {
  Sequence s = Build();
  // The length is known before playing and must be read here, since the next line moves the
  // sequence away.
  EXPECT_DOUBLE_EQ(s.Length(), 2.0);
  auto played = loop.Play(std::move(s));
  loop.Advance(3);
  const auto near = [](const char* what, double time) {
    return Pair(what, ::testing::DoubleNear(time, 1e-9));
  };
  EXPECT_THAT(events, ElementsAre(near("a", 0.5), near("b", 1.0), near("callback", 1.5),
                                  near("c", 2.0), near("sequence", 2.0)));
}

TEST_F(SequenceTest, OneLongFrameKeepsTheOrder) {
  auto played = loop.Play(Build());
  loop.Advance(3, 3);
  std::vector<std::string> order;
  for (const auto& event : events) order.push_back(event.first);
  EXPECT_THAT(order, ElementsAre("a", "b", "callback", "c", "sequence"));
}

TEST_F(SequenceTest, ATrailingIntervalDelaysCompletion) {
  Sequence s;
  // Nothing follows the interval, yet it still counts towards the length, so done comes at 0.7 and
  // not right after start.
  s.AppendCallback(Mark("start")).AppendInterval(0.7).OnComplete(Mark("done"));
  auto played = loop.Play(std::move(s));
  loop.Advance(0.69);
  EXPECT_EQ(events.size(), 1u);
  loop.Advance(0.01);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].first, "done");
}

TEST_F(SequenceTest, ANestedSequenceRunsAsOneElement) {
  Sequence inner;
  inner.Append(Step("inner1", 0.5)).Append(Step("inner2", 0.5));
  Sequence outer;
  // Join lines up with the start of the whole nested sequence, at 0.25. alongside therefore ends
  // at 0.5, before inner1 at 0.75 and inner2 at 1.25.
  outer.Append(Step("first", 0.25)).Append(std::move(inner)).Join(Step("alongside", 0.25));
  EXPECT_DOUBLE_EQ(outer.Length(), 1.25);
  auto played = loop.Play(std::move(outer));
  loop.Advance(2);
  std::vector<std::string> order;
  for (const auto& event : events) order.push_back(event.first);
  EXPECT_THAT(order, ElementsAre("first", "alongside", "inner1", "inner2"));
}

TEST_F(SequenceTest, KillFromACallbackStopsTheRest) {
  TweenHandle played;
  Sequence s;
  // The callback captures the handle by reference because it is filled in only when Play returns.
  // All the callbacks sit at time 0, so the kill has to stop a pass already under way in that
  // frame.
  s.AppendCallback([&] { played.Kill(); })
      .AppendCallback(Mark("after kill"))
      .OnComplete(Mark("done"));
  played = loop.Play(std::move(s));
  loop.Advance(1, 1);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(played.Active());
}

TEST_F(SequenceTest, CompleteFromACallbackRunsTheRestOnce) {
  TweenHandle played;
  Sequence s;
  // Complete is called while the sequence is being stepped. It must run the remaining second of
  // work at once, and the interrupted step must not then run the same items again.
  s.AppendCallback([&] { played.Complete(); })
      .Append(Step("tween", 1.0))
      .AppendCallback(Mark("callback"))
      .OnComplete(Mark("done"));
  played = loop.Play(std::move(s));
  loop.Advance(0.1, 0.1);
  std::vector<std::string> order;
  for (const auto& event : events) order.push_back(event.first);
  EXPECT_THAT(order, ElementsAre("tween", "callback", "done"));
  loop.Advance(2);
  EXPECT_EQ(events.size(), 3u);
}

}  // namespace
}  // namespace engine::testing
