// Scroll positions moving the content, and the slider's value moving its fill.
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace engine::testing {
namespace {

// A 400 x 400 viewport at (340, 760) over content of 1000 x 1200: it moves 600 across, 800 down.
class ScrollViewTest : public ::testing::Test {
 protected:
  // The content has to be larger than the viewport on both axes, or a change of position would
  // move nothing. Tests that need another size set it again.
  ScrollViewTest() {
    list.Place({.5f, .5f}, {0, 0}, {400, 400});
    list.SetContentSize({1000, 1200});
  }

  // In canvas units, the corner is at x = 340 - 600 * position.x and y = 760 - 800 * (1 -
  // position.y): a vertical position of 1 is the top and 0 the bottom.
  Vec2 ContentCorner() const {
    const Rect rect = list.Content().WorldRect();
    return {rect.x, rect.y};
  }

  Canvas canvas;
  ScrollView& list = canvas.AddChild<ScrollView>("list");
};

struct ScrollCase {
  const char* name;
  Vec2 asked;
  Vec2 position;  // after clamping
  Vec2 corner;    // the content's top-left on the canvas
};

class ScrollPositionTest : public ScrollViewTest,
                           public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollPositionTest, MovesTheContent) {
  list.SetNormalizedPosition(GetParam().asked);
  EXPECT_EQ(list.NormalizedPosition(), GetParam().position);
  EXPECT_EQ(ContentCorner(), GetParam().corner);
}

// RightHalfway: x = 340 - 600 = -260 and y = 760 - 800 * 0.5 = 360. In the clamped cases each axis
// is limited by itself, so {3, -2} becomes {1, 0}.
INSTANTIATE_TEST_SUITE_P(
    Ui, ScrollPositionTest,
    ::testing::Values(ScrollCase{"TopLeft", {0, 1}, {0, 1}, {340, 760}},
                      ScrollCase{"Bottom", {0, 0}, {0, 0}, {340, -40}},
                      ScrollCase{"RightHalfway", {1, 0.5f}, {1, 0.5f}, {-260, 360}},
                      ScrollCase{"ClampedBelowZeroAndAboveOne", {-1, 2}, {0, 1}, {340, 760}},
                      ScrollCase{"ClampedAboveOneAndBelowZero", {3, -2}, {1, 0}, {-260, -40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, OpensAtTheTopLeft) {
  EXPECT_EQ(list.NormalizedPosition(), (Vec2{0, 1}));
  EXPECT_EQ(ContentCorner(), (Vec2{340, 760}));
}

// Content of 400 x 300 leaves no distance to scroll. The position asked for is still stored, but
// the corner stays put, and a drag, which has no distance to be measured against, leaves the
// position alone.
TEST_F(ScrollViewTest, ContentThatFitsDoesNotMove) {
  list.SetContentSize({400, 300});
  list.SetNormalizedPosition({1, 0});
  EXPECT_EQ(ContentCorner(), (Vec2{340, 760}));
  list.ScrollBy({-50, -50});
  EXPECT_EQ(list.NormalizedPosition(), (Vec2{1, 0}));
}

TEST_F(ScrollViewTest, NewContentSizeKeepsTheNormalisedPosition) {
  list.SetVerticalNormalizedPosition(0);
  list.SetContentSize({1000, 2400});  // rows were added: still at the bottom
  // The distance grows from 800 to 2000, so the bottom is at 760 - 2000 = -1240. Keeping the
  // offset in units would have left the corner at -40.
  EXPECT_EQ(ContentCorner(), (Vec2{340, -1240}));
}

TEST_F(ScrollViewTest, DragsMoveAlongTheAllowedAxesOnly) {
  // A drag is divided by the distance the content can move: 300 / 600 and 400 / 800 are both half.
  // Dragging left raises x from 0 to 0.5, dragging up lowers y from 1 to 0.5.
  list.ScrollBy({-300, -400});  // finger up and left: towards the bottom right
  EXPECT_EQ(list.NormalizedPosition(), (Vec2{0.5f, 0.5f}));
  list.vertical = false;
  list.ScrollBy({300, 400});
  EXPECT_EQ(list.NormalizedPosition(), (Vec2{0, 0.5f}));
  list.horizontal = false;
  list.ScrollBy({-300, -400});
  EXPECT_EQ(list.NormalizedPosition(), (Vec2{0, 0.5f}));
  list.SetVerticalNormalizedPosition(1);  // code still scrolls a locked view
  EXPECT_EQ(list.NormalizedPosition(), (Vec2{0, 1}));
}

// The repeated 0.25 is silent, and listeners get the position after clamping: 5 arrives as 1.
TEST_F(ScrollViewTest, TellsListenersOfChangesOnly) {
  std::vector<Vec2> heard;
  Subscription s = list.onValueChanged.Add([&](Vec2 position) { heard.push_back(position); });
  list.SetVerticalNormalizedPosition(0.25f);
  list.SetVerticalNormalizedPosition(0.25f);
  list.SetNormalizedPosition({0, 5});
  EXPECT_THAT(heard, ::testing::ElementsAre(Vec2{0, 0.25f}, Vec2{0, 1}));
}

// Here shown is the value after clamping to min..max, and normalized is its share of the range,
// (shown - min) / (max - min).
struct SliderCase {
  const char* name;
  float min, max, value;
  float shown, normalized;
};

class SliderTest : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SliderTest, ClampsTheValueAndFillsItsShare) {
  const SliderCase& c = GetParam();
  Canvas canvas;
  auto& slider = canvas.AddChild<Slider>("gallerySlider");
  slider.Place({0, 0}, {100, 100}, {800, 40});
  // The range goes first, because SetValue clamps to the range in force at the time.
  slider.SetRange(c.min, c.max);
  slider.SetValue(c.value);
  EXPECT_FLOAT_EQ(slider.Value(), c.shown);
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), c.normalized);
  const Rect fill = slider.Fill().WorldRect();
  // The fill's left edge stays at the slider's own and only its width follows the value: in the
  // Offset case (25 - 10) / 20 = 0.75, so 600 of 800.
  EXPECT_FLOAT_EQ(fill.x, 100);
  EXPECT_FLOAT_EQ(fill.w, 800 * c.normalized);
  EXPECT_FLOAT_EQ(fill.h, 40);
}

// EmptyRange has max equal to min, where the share would be 0 / 0; it counts as 0 and the fill has
// no width.
INSTANTIATE_TEST_SUITE_P(Ui, SliderTest,
                         ::testing::Values(SliderCase{"Unit", 0, 1, 0.25f, 0.25f, 0.25f},
                                           SliderCase{"Counts", 0, 20, 5, 5, 0.25f},
                                           SliderCase{"Offset", 10, 30, 25, 25, 0.75f},
                                           SliderCase{"AboveMax", 0, 20, 21, 20, 1},
                                           SliderCase{"BelowMin", 10, 30, 0, 10, 0},
                                           SliderCase{"EmptyRange", 5, 5, 7, 5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Slider, NarrowingTheRangeClampsAndTells) {
  Slider slider("slider");
  slider.SetRange(0, 20);
  slider.SetValue(15);
  // Listening starts after the value is 15, so the list holds just what narrowing the range
  // causes. The cut to 10 is heard once; setting 10 again changes nothing and stays silent.
  std::vector<float> heard;
  Subscription s = slider.onValueChanged.Add([&](float value) { heard.push_back(value); });
  slider.SetRange(0, 10);
  slider.SetValue(10);
  EXPECT_THAT(heard, ::testing::ElementsAre(10.f));
  // The fill shows its share through its right anchor, so this can be read without a canvas: 10 of
  // 10 is 1.
  EXPECT_FLOAT_EQ(slider.Fill().anchorMax.x, 1);
  // A minimum above the maximum is refused, and the value stays as it was.
  EXPECT_THROW(slider.SetRange(2, 1), std::invalid_argument);
  EXPECT_FLOAT_EQ(slider.Value(), 10);
}

}  // namespace
}  // namespace engine::testing
