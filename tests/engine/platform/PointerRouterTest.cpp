// A window's pointers on the buttons and the swipe detector.
#include "engine/platform/PointerRouter.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The buttons are placed 400 apart vertically, and so are these two points: 960 + 400 = 1360.
constexpr Vec2 kOnOk{540, 960};
constexpr Vec2 kOnCancel{540, 1360};
constexpr Vec2 kOnNothing{100, 100};
// The button is 300 wide, so a point 400 to the side of one on it must lie outside.
constexpr Vec2 kRightOfOk{940, 960};  // a swipe's length to the right, off the button

// Writes the signals of both buttons and of the swipe detector into one list, so a test checks
// their order across sources and also that nothing else was sent.
class PointerRouterTest : public ::testing::Test {
 protected:
  PointerRouterTest() {
    ok.Place({.5f, .5f}, {0, 0}, {300, 120});
    cancel.Place({.5f, .5f}, {0, 400}, {300, 120});
    for (Button* button : {&ok, &cancel}) {
      bag += button->onPointerDown.Add([this, button] { events.push_back(button->name + ".down"); });
      bag += button->onPointerUp.Add([this, button] { events.push_back(button->name + ".up"); });
      bag += button->onClick.Add([this, button] { events.push_back(button->name + ".click"); });
      bag += button->onPointerExit.Add([this, button] { events.push_back(button->name + ".exit"); });
    }
    bag += swipes.onSwipe.Add([this](SwipeDirection d) { events.push_back("swipe " + std::string(ToString(d))); });
  }

  Canvas canvas;
  Button& ok = canvas.AddChild<Button>("ok");
  Button& cancel = canvas.AddChild<Button>("cancel");
  SwipeDetector swipes;
  PointerRouter router{canvas, swipes};
  // Declared after the buttons and the detector, so the subscriptions end before the things they
  // listen to.
  DisposableBag bag;
  std::vector<std::string> events;
};

// One call on the router: Press when press is true, otherwise Release.
struct Step {
  bool press;
  PointerId pointer;
  Vec2 point;
};

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct RouteCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> events;
};

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class PointerRouteTest : public PointerRouterTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(PointerRouteTest, SignalsFollowTheFirstPointer) {
  for (const Step& step : GetParam().steps) {
    if (step.press) {
      router.Press(step.pointer, step.point);
    } else {
      router.Release(step.pointer, step.point);
    }
  }
  EXPECT_THAT(events, ElementsAreArray(GetParam().events));
}

// The first pointer down owns the gesture until all are up; a second one works no button and
// spoils the swipe. A release off the pressed button gives up and exit but no click, and the 400
// travelled to the right then counts as a swipe Left.
INSTANTIATE_TEST_SUITE_P(
    Routes, PointerRouteTest,
    ::testing::Values(
        RouteCase{"MouseClick",
                  {{true, kMousePointer, kOnOk}, {false, kMousePointer, kOnOk}},
                  {"ok.down", "ok.up", "ok.click"}},
        RouteCase{"FingerTap", {{true, 42, kOnCancel}, {false, 42, kOnCancel}}, {"cancel.down", "cancel.up", "cancel.click"}},
        RouteCase{"ASecondFingerWorksNoButton",
                  {{true, 1, kOnOk}, {true, 2, kOnCancel}, {false, 2, kOnCancel}, {false, 1, kOnOk}},
                  {"ok.down", "ok.up", "ok.click"}},
        RouteCase{"ASecondFingerOutlastingTheFirstWorksNothing",
                  {{true, 1, kOnOk}, {true, 2, kOnCancel}, {false, 1, kOnOk}, {false, 2, kOnCancel}},
                  {"ok.down", "ok.up", "ok.click"}},
        RouteCase{"ADragOffTheButtonIsASwipe",
                  {{true, 1, kOnOk}, {false, 1, kRightOfOk}},
                  {"ok.down", "ok.up", "ok.exit", "swipe Left"}},
        RouteCase{"ADragOverNothing", {{true, 1, kRightOfOk}, {false, 1, kOnOk}}, {"swipe Right"}},
        RouteCase{"TwoFingersDoNotSwipe",
                  {{true, 1, kOnNothing}, {true, 2, kOnOk}, {false, 1, kRightOfOk}, {false, 2, kRightOfOk}},
                  {}},
        RouteCase{"AfterBothFingersAFreshPressWorks",
                  {{true, 1, kOnNothing}, {true, 2, kOnOk}, {false, 1, kOnNothing}, {false, 2, kOnOk},
                   {true, 3, kOnOk}, {false, 3, kOnOk}},
                  {"ok.down", "ok.up", "ok.click"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerRouterTest, CancelLetsGoWithoutAClickOrASwipe) {
  router.Press(1, kOnOk);
  // Cancelling sends up and exit at once. The release after it is 400 away, enough for a swipe,
  // yet adds nothing because no press is left for it to end.
  router.Cancel();
  router.Release(1, kRightOfOk);
  EXPECT_THAT(events, ElementsAre("ok.down", "ok.up", "ok.exit"));

  events.clear();
  // A new press has to work as usual, which shows that the cancel left no pointer behind.
  router.Press(2, kOnCancel);
  router.Release(2, kOnCancel);
  EXPECT_THAT(events, ElementsAre("cancel.down", "cancel.up", "cancel.click"));
}

}  // namespace
}  // namespace engine
