// Anchors, pivots, offsets and scale on both canvases, nested nodes and the safe area.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/SafeArea.h"

namespace engine::testing {
namespace {

// Checks where nodes end up on the canvas, in canvas units with y growing downwards. A table of
// anchor, pivot, offset and size settings runs through one parameterised test on a portrait and a
// landscape canvas. Separate tests then build small trees to follow stretching, inherited scale
// and the safe area. ExpectRect compares the four fields one by one with float tolerance, since
// the rects come out of scaled arithmetic.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.w, expected.w);
  EXPECT_FLOAT_EQ(actual.h, expected.h);
}

struct LayoutCase {
  const char* name;
  Vec2 canvas;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;
};

// The size is the anchor span times the canvas plus sizeDelta, and the pivot point sits at its
// share of that span plus anchoredPosition. StretchedLowerHalfInset: height 960 - 20 = 940, pivot
// at 960 + 480 - 10 = 1430, top at 1430 - 470 = 960.
const LayoutCase kLayouts[] = {
    {"CentredPortrait",
     kPortraitCanvas,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 100},
     {490, 910, 100, 100}},
    {"CentredLandscape",
     kLandscapeCanvas,
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {100, 100},
     {910, 490, 100, 100}},
    {"BottomCentreButtonPortrait",
     kPortraitCanvas,
     {.5f, 1},
     {.5f, 1},
     {.5f, 1},
     {0, -40},
     {300, 120},
     {390, 1760, 300, 120}},
    {"BottomCentreButtonLandscape",
     kLandscapeCanvas,
     {.5f, 1},
     {.5f, 1},
     {.5f, 1},
     {0, -40},
     {300, 120},
     {810, 920, 300, 120}},
    {"TopRightCorner",
     kPortraitCanvas,
     {1, 0},
     {1, 0},
     {1, 0},
     {-10, 10},
     {200, 50},
     {870, 10, 200, 50}},
    {"PivotAtTopLeftOfCentre",
     kPortraitCanvas,
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     {20, -20},
     {100, 100},
     {560, 940, 100, 100}},
    {"FullWidthBandAtBottom",
     kLandscapeCanvas,
     {0, 1},
     {1, 1},
     {.5f, 1},
     {0, 0},
     {0, 300},
     {0, 780, 1920, 300}},
    {"StretchedLowerHalfInset",
     kPortraitCanvas,
     {0, .5f},
     {1, 1},
     {.5f, .5f},
     {0, -10},
     {-40, -20},
     {20, 960, 1040, 940}},
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PlacesTheNodeOnTheCanvas) {
  const LayoutCase& c = GetParam();
  Canvas canvas("Canvas", c.canvas);
  Node& node = canvas.AddChild("node");
  node.anchorMin = c.anchorMin;
  node.anchorMax = c.anchorMax;
  node.pivot = c.pivot;
  node.anchoredPosition = c.anchoredPosition;
  node.sizeDelta = c.sizeDelta;
  ExpectRect(node.WorldRect(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ui, LayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// The offsets are measured from the parent's edges, so the odd pivot must cancel out: the width is
// 1080 - 20 - 40 = 1020 and the height 1920 - 30 - 50 = 1840.
TEST(Layout, StretchInsetsFromEveryEdgeWhateverThePivot) {
  Canvas canvas;
  Node& panel = canvas.AddChild("panel");
  panel.pivot = {0.2f, 0.9f};
  panel.Stretch({20, 30}, {-40, -50});
  ExpectRect(panel.WorldRect(), {20, 30, 1020, 1840});
}

TEST(Layout, ChildrenFollowTheirParentAndItsScale) {
  Canvas canvas;
  Node& panel = canvas.AddChild("panel");
  panel.Place({.5f, .5f}, {0, 0}, {600, 400});
  Node& inner = panel.AddChild("inner");
  inner.Stretch({10, 10}, {-10, -10});
  Node& corner = inner.AddChild("corner");
  // Place uses the one point as anchor and pivot, so the node ends at inner's bottom right corner
  // (830, 1150) and starts at (780, 1130).
  corner.Place({1, 1}, {0, 0}, {50, 20});
  ExpectRect(inner.WorldRect(), {250, 770, 580, 380});
  ExpectRect(corner.WorldRect(), {780, 1130, 50, 20});

  panel.scale = 0.5f;  // about its centre, children and offsets shrinking with it
  ExpectRect(panel.WorldRect(), {390, 860, 300, 200});
  ExpectRect(inner.WorldRect(), {395, 865, 290, 190});
  ExpectRect(corner.WorldRect(), {660, 1045, 25, 10});
  EXPECT_FLOAT_EQ(corner.WorldScale(), 0.5f);
  // Size() stays in the node's own units; the scale shows in WorldRect() and WorldScale().
  EXPECT_EQ(corner.Size(), (Vec2{50, 20}));
}

TEST(Layout, ZeroScaleCollapsesOntoThePivot) {
  Canvas canvas;
  Node& panel = canvas.AddChild("panel");
  panel.Place({.5f, .5f}, {0, 0}, {600, 400});
  panel.AddChild("child").Stretch();
  panel.scale = 0;  // where a show animation starts
  ExpectRect(panel.Child(0).WorldRect(), {540, 960, 0, 0});
}

TEST(Layout, SafeAreaCoversItsParentUntilFitted) {
  Canvas canvas;
  auto& safe = canvas.AddChild<SafeArea>("safeArea");
  ExpectRect(safe.WorldRect(), {0, 0, 1080, 1920});

  // A 540 x 960 window with a 44 px notch on top and a 16 px bar at the bottom.
  safe.Fit({0, 44, 540, 900}, {540, 960});
  // The window is half the canvas size, so pixels double: 44 becomes 88 and 900 becomes 1800,
  // leaving 32 units at the bottom.
  ExpectRect(safe.WorldRect(), {0, 88, 1080, 1800});

  safe.Fit({0, 0, 10, 10}, {0, 0});  // no screen reported: keep the fit
  ExpectRect(safe.WorldRect(), {0, 88, 1080, 1800});
}

}  // namespace
}  // namespace engine::testing
