// The cheat menu's openers: the key, and five quick taps on the hidden spot of the hub, which
// lies clear of every control of the hub and is reached by a tap through hit testing.
#include "game/cheats/CheatMenuOpener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/core/StartupMessages.h"
#include "game/hub/MainScreenAndroid.h"
#include "game/screens/ScreenMessages.h"
#include "game/startup/ProcessState.h"
#include "tests/game/screens/Tap.h"

namespace {

// Plays key presses and timed taps into the opener and counts how often it asks for the cheat
// menu. Keys go in on the bus; taps go through the canvas to the hidden spot, at moments set on a
// manual clock, so no real time passes. The hub screen is built on the canvas before the opener,
// which throws without it. The fixture resets process-wide state so that one of its tests cannot
// colour the next.
class CheatMenuOpenerTest : public ::testing::Test {
 protected:
  CheatMenuOpenerTest() { ProcessState::Reset(); }
  ~CheatMenuOpenerTest() override { ProcessState::Reset(); }

  // The time counts from the loop's zero, not from the last tap: with the loop at 1, a tap at 1.75
  // advances it by 0.75. Times must therefore be given in rising order.
  void TapCornerAt(double time) {
    loop.Advance(time - loop.Time());
    Tap(canvas, "Main/cheatMenuCorner");
  }

  engine::Bus bus;
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  MainScreenAndroid hub{canvas, bus, loop};
  CheatMenuOpener opener{bus, loop, canvas};
  int opened = 0;
  engine::Subscription counting = bus.Subscribe<ChangeScreenMessage>([this](const ChangeScreenMessage& m) {
    if (m.screenId == ScreenId::CheatMenu && m.enabled) ++opened;
  });
};

struct KeyCase {
  const char* key;
  int opened;
};

class CheatMenuKeyTest : public CheatMenuOpenerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CheatMenuKeyTest, OpensTheMenuOnF12Only) {
  bus.Publish(KeyPressedMessage{GetParam().key});
  EXPECT_EQ(opened, GetParam().opened);
}

// The match is on the whole name and its case, so "f12" opens nothing.
INSTANTIATE_TEST_SUITE_P(Keys, CheatMenuKeyTest,
                         ::testing::Values(KeyCase{"F12", 1}, KeyCase{"F11", 0}, KeyCase{"f12", 0},
                                           KeyCase{"Escape", 0}, KeyCase{"", 0}),
                         [](const auto& info) {
                           // A test name cannot be empty, so the empty key needs a word of its
                           // own.
                           return *info.param.key ? std::string(info.param.key) : std::string("Empty");
                         });

struct TapsCase {
  const char* name;
  std::vector<double> times;  // game seconds of each tap
  int opened;
};

class CheatMenuTapsTest : public CheatMenuOpenerTest, public ::testing::WithParamInterface<TapsCase> {};

TEST_P(CheatMenuTapsTest, OpensTheMenuOnFiveTapsWithinThreeSeconds) {
  for (const double time : GetParam().times) TapCornerAt(time);
  EXPECT_EQ(opened, GetParam().opened);
}

// The window includes its end: taps from 1 to 4 span exactly 3 seconds and open the menu. That
// case uses quarter seconds, which a double holds exactly, so rounding cannot tip it. After an
// opening the count starts from nothing: a sixth tap adds no opening, a tenth does.
INSTANTIATE_TEST_SUITE_P(
    Taps, CheatMenuTapsTest,
    ::testing::Values(TapsCase{"FiveQuick", {0, 0.2, 0.4, 0.6, 0.8}, 1},
                      TapsCase{"FourQuick", {0, 0.2, 0.4, 0.6}, 0},
                      TapsCase{"FiveInExactlyThreeSeconds", {1, 1.75, 2.5, 3.25, 4}, 1},
                      TapsCase{"FiveTooSlow", {0, 1, 2, 3, 3.5}, 0},
                      TapsCase{"AnOldTapDropsOut", {0, 5, 5.2, 5.4, 5.6, 5.8}, 1},
                      TapsCase{"SixQuickOpenOnce", {0, 0.2, 0.4, 0.6, 0.8, 1.0}, 1},
                      TapsCase{"TenQuickOpenTwice", {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The spot must not take a tap meant for the hub: no node of the hub that takes taps, shown at the
// moment or not, reaches into it.
TEST_F(CheatMenuOpenerTest, TheHiddenSpotLiesClearOfEveryControlOfTheHub) {
  const engine::Rect corner = opener.cornerButton.WorldRect();
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 0);
  std::vector<const engine::Node*> pending{&hub.content};
  while (!pending.empty()) {
    const engine::Node& node = *pending.back();
    pending.pop_back();
    // Children are queued before the skip below, so a control under a node that takes no taps is
    // still checked.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) pending.push_back(&node.Child(i));
    if (&node == &opener.cornerButton || !node.BlocksRaycasts()) continue;
    const engine::Rect rect = node.WorldRect();
    // The comparisons are strict: rectangles that merely share an edge do not overlap.
    const bool overlaps = rect.x < corner.x + corner.w && corner.x < rect.x + rect.w &&
                          rect.y < corner.y + corner.h && corner.y < rect.y + rect.h;
    EXPECT_FALSE(overlaps) << node.Path();
  }
}

TEST_F(CheatMenuOpenerTest, TheHiddenSpotShowsNothing) {
  EXPECT_EQ(opener.cornerButton.ChildCount(), 0u);
  // The same hub drawn without an opener gives the count to match; a spot that drew anything would
  // add a command.
  engine::Canvas bare;
  MainScreenAndroid plainHub{bare, bus, loop};
  EXPECT_EQ(canvas.Render().commands.size(), bare.Render().commands.size());
}

TEST(CheatMenuOpenerWithoutHubTest, RefusesACanvasWithoutTheHub) {
  engine::Bus bus;
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  EXPECT_THROW(CheatMenuOpener(bus, loop, canvas), std::logic_error);
}

}  // namespace
