// Which node a tap reaches: hidden, transparent, covered, disabled and clipped cases.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

// A screen with a button in the middle (picture and label on it), a second button drawn after
// it, away from it, and a popup with a full-screen dim background, closed.
struct Screen {
  Screen() {
    button.Place({.5f, .5f}, {0, 0}, {300, 120});
    button.AddChild<Image>("background").Stretch();
    button.AddChild<Text>("label", "OK").Stretch();
    other.Place({.5f, .5f}, {0, 400}, {300, 120});
    popup.active = false;
    popup.Stretch();
    dim.Stretch();
  }

  Canvas canvas;
  Node& screen = canvas.AddChild("Main");
  Button& button = screen.AddChild<Button>("button");
  Button& other = screen.AddChild<Button>("other");
  Node& popup = canvas.AddChild("popup");
  Image& dim = popup.AddChild<Image>("dim");
};

constexpr Vec2 kCentre{540, 960};

struct HitCase {
  const char* name;
  std::function<void(Screen&)> change;
  const char* hit;      // path of the node taking the tap, or nullptr
  const char* pressed;  // path of the button a tap presses, or nullptr
};

const HitCase kHits[] = {
    {"OnThePicture", [](Screen&) {}, "Main/button/background", "Main/button"},
    {"LabelsLetTapsThrough", [](Screen& s) { s.button.Find("background")->active = false; },
     "Main/button", "Main/button"},
    {"ButtonInactive", [](Screen& s) { s.button.active = false; }, nullptr, nullptr},
    {"ScreenInactive", [](Screen& s) { s.screen.active = false; }, nullptr, nullptr},
    {"ScreenTransparent", [](Screen& s) { s.screen.alpha = 0; }, nullptr, nullptr},
    {"NotInteractableButStillThere", [](Screen& s) { s.button.interactable = false; },
     "Main/button/background", nullptr},
    {"CoveredByThePopup", [](Screen& s) { s.popup.active = true; }, "popup/dim", nullptr},
    {"CoveredByAnInvisibleDim",
     [](Screen& s) {
       s.popup.active = true;
       s.dim.color = Color::Rgba(0, 0, 0, 0);
     },
     "popup/dim", nullptr},
    {"DimImageDisabled",
     [](Screen& s) {
       s.popup.active = true;
       s.dim.enabled = false;
     },
     "Main/button/background", "Main/button"},
    {"DimNotARaycastTarget",
     [](Screen& s) {
       s.popup.active = true;
       s.dim.raycastTarget = false;
     },
     "Main/button/background", "Main/button"},
    {"PopupDrawnBeneath",
     [](Screen& s) {
       s.popup.active = true;
       s.popup.SetAsFirstSibling();
     },
     "Main/button/background", "Main/button"},
    {"CoveredByALaterSibling",
     [](Screen& s) {
       s.other.anchoredPosition = {0, 0};
     },
     "Main/other", "Main/other"},
    {"AnEarlierSiblingDoesNotCover",
     [](Screen& s) {
       s.other.anchoredPosition = {0, 0};
       s.other.SetAsFirstSibling();
     },
     "Main/button/background", "Main/button"},
    {"MovedAway",
     [](Screen& s) {
       s.button.anchoredPosition = {0, -300};
     },
     nullptr, nullptr},
};

class HitTestCase : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTestCase, TheTopMostTargetTakesTheTap) {
  Screen s;
  GetParam().change(s);
  const Node* hit = HitTest(s.canvas, kCentre);
  if (GetParam().hit) {
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Path(), GetParam().hit);
  } else {
    EXPECT_EQ(hit, nullptr) << hit->Path();
  }
  const Button* pressed = ButtonAt(s.canvas, kCentre);
  EXPECT_EQ(pressed ? pressed->Path() : "", GetParam().pressed ? GetParam().pressed : "");
}

INSTANTIATE_TEST_SUITE_P(Ui, HitTestCase, ::testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitTest, EdgesFollowTheRect) {
  Screen s;
  EXPECT_EQ(ButtonAt(s.canvas, {390, 900}), &s.button);  // left and top edges are inside
  EXPECT_EQ(ButtonAt(s.canvas, {690, 960}), nullptr);    // right edge is outside
  EXPECT_EQ(ButtonAt(s.canvas, {540, 1360}), &s.other);
  s.button.scale = 0.5f;  // a pressed button shrinks
  EXPECT_EQ(ButtonAt(s.canvas, {400, 960}), nullptr);
  EXPECT_EQ(ButtonAt(s.canvas, {470, 960}), &s.button);
}

TEST(HitTest, ScrollViewsCutTheirRowsToTheViewport) {
  Canvas canvas;
  auto& list = canvas.AddChild<ScrollView>("list");
  list.Place({.5f, .5f}, {0, 0}, {400, 400});  // the viewport: x 340..740, y 760..1160
  list.SetContentSize({400, 1200});
  auto& row = list.Content().AddChild<Button>("row");
  row.Place({0, 0}, {0, 350}, {400, 100});  // y 1110..1210: half out of the viewport

  EXPECT_EQ(ButtonAt(canvas, {540, 1130}), &row);
  EXPECT_TRUE(row.WorldRect().Contains(540, 1180));
  EXPECT_EQ(HitTest(canvas, {540, 1180}), nullptr);  // on the row, but cut off
  EXPECT_EQ(HitTest(canvas, {540, 800}), &list);     // the viewport itself takes drags

  list.SetVerticalNormalizedPosition(0);  // content up by 800: the row at 310..410, out of view
  EXPECT_EQ(HitTest(canvas, {540, 360}), nullptr);
  EXPECT_EQ(HitTest(canvas, {540, 1130}), &list);
}

}  // namespace
}  // namespace engine::testing
