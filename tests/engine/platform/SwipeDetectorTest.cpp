/*
 * Feeds presses, releases and cancels to a swipe detector and checks which directions it signals.
 * A gesture runs from a pointer's press to the release of that same pointer, and the travel
 * between them decides on Left, Right or nothing. A small recorder turns each signal into its
 * name, so a test compares a whole history of gestures as a list of strings. The rule for travel
 * is also checked directly, as are the names of the directions.
 */
#include "engine/platform/SwipeDetector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Taken from the detector so that the boundary cases move with it. The fixed travels below still
// need it to be above 100 and no more than 400.
constexpr float kMin = SwipeDetector::DefaultMinDistance;
constexpr Vec2 kFrom{540, 960};

// What the detector reported over a gesture: "Left", "Right", or nothing.
struct Swipes {
  SwipeDetector detector;
  std::vector<std::string> heard;
  // Declared last, so it ends before the detector and the list go. The callback holds this
  // object's address, so the object must stay where it was made.
  Subscription listening = detector.onSwipe.Add([this](SwipeDirection d) { heard.emplace_back(ToString(d)); });
};

// No expected direction means that the drag must stay silent.
struct DragCase {
  const char* name;
  Vec2 travel;
  std::optional<SwipeDirection> expected;
};

class SwipeDragTest : public ::testing::TestWithParam<DragCase> {};

// Content follows the finger: a drag to the right brings in what lies on the left.
TEST_P(SwipeDragTest, OneFingerDrag) {
  Swipes swipes;
  swipes.detector.Press(kMousePointer, kFrom);
  swipes.detector.Release(kMousePointer, kFrom + GetParam().travel);
  std::vector<std::string> expected;
  if (GetParam().expected) expected.emplace_back(ToString(*GetParam().expected));
  EXPECT_EQ(swipes.heard, expected);
  // Classify has to agree with the full gesture over the same travel.
  EXPECT_EQ(swipes.detector.Classify(GetParam().travel), GetParam().expected);
}

// The minimum itself counts, one less does not. Sideways travel must also be greater than
// vertical: 300 against 200 is a swipe, 300 against 301 or an equal 300 is not.
INSTANTIATE_TEST_SUITE_P(
    Drags, SwipeDragTest,
    ::testing::Values(DragCase{"RightwardsIsLeft", {400, 0}, SwipeDirection::Left},
                      DragCase{"LeftwardsIsRight", {-400, 0}, SwipeDirection::Right},
                      DragCase{"ExactlyTheMinimum", {kMin, 0}, SwipeDirection::Left},
                      DragCase{"JustShort", {kMin - 1, 0}, std::nullopt},
                      DragCase{"JustShortLeftwards", {-(kMin - 1), 0}, std::nullopt},
                      DragCase{"NoMovementIsATap", {0, 0}, std::nullopt},
                      DragCase{"SlantedButMostlySideways", {-300, 200}, SwipeDirection::Right},
                      DragCase{"MostlyUpwards", {300, -301}, std::nullopt},
                      DragCase{"Diagonal", {300, 300}, std::nullopt},
                      DragCase{"LongVertical", {0, 900}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SwipeDetectorTest, TravelMakesTheSwipeItNames) {
  const SwipeDetector detector;
  for (const SwipeDirection direction : {SwipeDirection::Left, SwipeDirection::Right}) {
    // Travel is the inverse of Classify, so going there and back must give the same direction,
    // even at the shortest length that counts.
    EXPECT_EQ(detector.Classify(SwipeDetector::Travel(direction, kMin)), direction) << ToString(direction);
  }
}

TEST(SwipeDetectorTest, ASecondFingerDropsTheGesture) {
  Swipes swipes;
  swipes.detector.Press(1, kFrom);
  // Both releases below travel 400, enough for a swipe each, so only the second press can be what
  // silences them.
  swipes.detector.Press(2, kFrom);
  swipes.detector.Release(2, kFrom + Vec2{400, 0});
  swipes.detector.Release(1, kFrom + Vec2{400, 0});
  EXPECT_TRUE(swipes.heard.empty());

  // The next gesture starts afresh.
  swipes.detector.Press(3, kFrom);
  swipes.detector.Release(3, kFrom - Vec2{400, 0});
  EXPECT_EQ(swipes.heard, std::vector<std::string>{"Right"});
}

TEST(SwipeDetectorTest, OnlyTheReleaseOfThePressingPointerEndsTheGesture) {
  Swipes swipes;
  swipes.detector.Release(kMousePointer, kFrom + Vec2{400, 0});  // no press before it
  swipes.detector.Press(1, kFrom);
  // Pointer 7 never pressed. Its release must neither report a swipe nor end the gesture of
  // pointer 1, which still counts two lines on.
  swipes.detector.Release(7, kFrom + Vec2{400, 0});
  EXPECT_TRUE(swipes.heard.empty());
  swipes.detector.Release(1, kFrom + Vec2{400, 0});
  EXPECT_EQ(swipes.heard, std::vector<std::string>{"Left"});
  swipes.detector.Release(1, kFrom + Vec2{800, 0});  // the gesture is over
  EXPECT_EQ(swipes.heard.size(), 1u);
}

TEST(SwipeDetectorTest, PressingAgainRestartsAndCancelDrops) {
  Swipes swipes;
  swipes.detector.Press(kMousePointer, kFrom);
  // The start moves to 840, so the release at 940 has travelled only 100, which is too short.
  // Measured from the first press it would be 400 and count.
  swipes.detector.Press(kMousePointer, kFrom + Vec2{300, 0});  // its release was lost
  swipes.detector.Release(kMousePointer, kFrom + Vec2{400, 0});
  EXPECT_TRUE(swipes.heard.empty());

  swipes.detector.Press(kMousePointer, kFrom);
  swipes.detector.Cancel();
  swipes.detector.Release(kMousePointer, kFrom + Vec2{400, 0});
  EXPECT_TRUE(swipes.heard.empty());
}

TEST(SwipeDetectorTest, DirectionsReadBackFromTheirNames) {
  EXPECT_EQ(ParseSwipeDirection("Left"), SwipeDirection::Left);
  EXPECT_EQ(ParseSwipeDirection("Right"), SwipeDirection::Right);
  // Names must match exactly: case matters, a trailing space is not trimmed, and unknown or empty
  // text gives nullopt.
  for (const char* wrong : {"left", "Up", "", "Left "}) EXPECT_EQ(ParseSwipeDirection(wrong), std::nullopt) << wrong;
}

}  // namespace
}  // namespace engine
