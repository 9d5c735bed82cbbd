// Screens opening and closing by id, the relay for several ids, the show animation, the fader.
#include "game/screens/BaseScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/screens/FaderScreen.h"
#include "game/screens/SafeAreaFitter.h"
#include "game/startup/ScreensListener.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A screen that writes down its OnShow / OnHide calls as "<id> show" / "<id> hide".
class RecordingScreen : public BaseScreen {
 public:
  // All screens of a fixture write into the same list, held by reference, so its order is the
  // order of the hooks across screens.
  RecordingScreen(engine::Node& parent, ScreenId id, engine::Bus& bus, engine::FrameLoop& loop,
                  std::vector<std::string>& calls)
      : BaseScreen(parent, id, bus, loop), _calls(calls) {}

  using BaseScreen::ReturnToMain;

 protected:
  // The base hook is not called, yet the show animation still plays in the tests below, so the
  // animation does not depend on this override.
  void OnShow() override { _calls.push_back(content.name + " show"); }
  void OnHide() override { _calls.push_back(content.name + " hide"); }

 private:
  std::vector<std::string>& _calls;
};

class NavigationScreenTest : public ::testing::Test {
 protected:
  // Made, woken and hidden as loading does.
  RecordingScreen& AddScreen(ScreenId id) {
    // Each screen sits behind a unique_ptr, so references handed out earlier stay valid when the
    // vector grows.
    auto& screen = *_screens.emplace_back(std::make_unique<RecordingScreen>(canvas, id, bus, loop, calls));
    screen.Awake();
    screen.Hide();
    return screen;
  }

  // Names come in the order the screens were added, not the order they were opened. Compare it
  // with calls to check the opening order.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (const auto& screen : _screens) {
      if (screen->IsShown()) names.push_back(screen->content.name);
    }
    return names;
  }

  // Every ChangeScreenMessage from now on, as "<id> true|false".
  std::vector<std::string>& TraceChanges() {
    // Assigning to _trace replaces an earlier subscription, but changes is not cleared. Messages
    // published before this call are not recorded, so tests open their starting screens first.
    _trace = bus.Subscribe<ChangeScreenMessage>([this](const ChangeScreenMessage& m) {
      changes.push_back(std::string(ToString(m.screenId)) + (m.enabled ? " true" : " false"));
    });
    return changes;
  }

  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Bus bus;
  engine::Canvas canvas;
  std::vector<std::string> calls;
  std::vector<std::string> changes;

 private:
  // Declared after the bus, loop, canvas and calls, so the screens and the trace are destroyed
  // while everything they refer to still exists.
  std::vector<std::unique_ptr<RecordingScreen>> _screens;
  engine::Subscription _trace;
};

TEST_F(NavigationScreenTest, ARootIsNamedAfterItsIdAndStartsHidden) {
  auto& settings = AddScreen(ScreenId::Settings);
  EXPECT_EQ(canvas.Find("Settings"), &settings.content);
  EXPECT_FALSE(settings.content.ActiveInHierarchy());

  // Capturing starts just before Start, so the entry found must come from there and not from Awake
  // or Hide.
  engine::LogCapture log;
  settings.Start();
  EXPECT_TRUE(log.Contains("Settings"));
}

TEST_F(NavigationScreenTest, AScreenOpensAndClosesOnlyForItsOwnId) {
  AddScreen(ScreenId::Main);
  AddScreen(ScreenId::Bank);
  AddScreen(ScreenId::Settings);

  bus.Publish(ChangeScreenMessage{ScreenId::Bank, true});
  EXPECT_THAT(Shown(), ElementsAre("Bank"));

  bus.Publish(ChangeScreenMessage{ScreenId::Gallery, true});  // no screen carries it
  // Default is an id like the others here, not a way to close whatever is open.
  bus.Publish(ChangeScreenMessage{ScreenId::Default, false});
  EXPECT_THAT(Shown(), ElementsAre("Bank"));

  bus.Publish(ChangeScreenMessage{ScreenId::Bank, false});
  EXPECT_THAT(Shown(), IsEmpty());
  // Exactly one pair of hooks: neither the messages for other ids nor the Hide in AddScreen added
  // a call.
  EXPECT_THAT(calls, ElementsAre("Bank show", "Bank hide"));
}

TEST_F(NavigationScreenTest, PopupsOpenOnTopWithoutClosingAnything) {
  AddScreen(ScreenId::Main);
  AddScreen(ScreenId::NotEnoughEnergy);
  AddScreen(ScreenId::InternetConnection);

  bus.Publish(ChangeScreenMessage{ScreenId::Main, true});
  bus.Publish(ChangeScreenMessage{ScreenId::NotEnoughEnergy, true});
  bus.Publish(ChangeScreenMessage{ScreenId::InternetConnection, true});
  EXPECT_THAT(Shown(), ElementsAre("Main", "NotEnoughEnergy", "InternetConnection"));
}

TEST_F(NavigationScreenTest, ShowAndHideMoveTheViewWithoutTheHooks) {
  auto& tutorial = AddScreen(ScreenId::Tutorial);
  // Calling Show and Hide directly changes only visibility. The hooks run when a
  // ChangeScreenMessage arrives, so code that relies on OnShow must open the screen through the
  // bus.
  tutorial.Show();
  EXPECT_TRUE(tutorial.content.ActiveInHierarchy());
  tutorial.Hide();
  EXPECT_FALSE(tutorial.IsShown());
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(NavigationScreenTest, TheRelayOpensAndClosesEveryIdInArrayOrder) {
  ScreensListener listener(bus);  // owns the relay, as in the game
  AddScreen(ScreenId::Main);
  AddScreen(ScreenId::Bank);
  AddScreen(ScreenId::Settings);
  AddScreen(ScreenId::Chat);
  TraceChanges();

  // The array order differs from the order in which the screens were added, so the checks can tell
  // a relay that follows the array from one that follows the screens.
  bus.Publish(ChangeScreensMessage{{ScreenId::Settings, ScreenId::Main, ScreenId::Bank}, true});
  EXPECT_THAT(changes, ElementsAre("Settings true", "Main true", "Bank true"));
  EXPECT_THAT(calls, ElementsAre("Settings show", "Main show", "Bank show"));
  // Opened as Settings, Main, Bank, but Shown lists them in the order they were added; Chat was
  // not in the array and stays hidden.
  EXPECT_THAT(Shown(), ElementsAre("Main", "Bank", "Settings"));

  // Only calls is emptied. The list of changes keeps its first three entries and is not checked
  // again.
  calls.clear();
  bus.Publish(ChangeScreensMessage{{ScreenId::Bank, ScreenId::Settings}, false});
  EXPECT_THAT(calls, ElementsAre("Bank hide", "Settings hide"));
  EXPECT_THAT(Shown(), ElementsAre("Main"));
}

TEST_F(NavigationScreenTest, ReturningClosesTheScreenThenOpensMain) {
  AddScreen(ScreenId::Main);
  auto& upgrades = AddScreen(ScreenId::Upgrades);
  bus.Publish(ChangeScreenMessage{ScreenId::Upgrades, true});
  TraceChanges();

  upgrades.ReturnToMain();
  // The order matters: the screen closes before Main is asked to open.
  EXPECT_THAT(changes, ElementsAre("Upgrades false", "Main true"));
  EXPECT_THAT(Shown(), ElementsAre("Main"));
}

TEST_F(NavigationScreenTest, TheShowAnimationPopsTheContentUpOnRealTime) {
  auto& bank = AddScreen(ScreenId::Bank);
  bank.animateOnShow = true;

  bus.Publish(ChangeScreenMessage{ScreenId::Bank, true});
  // The scale drops to 0 within Publish, before any frame, so the content is not seen at full size
  // first.
  EXPECT_EQ(bank.content.scale, 0);
  loop.Advance(0.2);
  // 0.2 s of the 0.4 s animation is a progress of 0.5.
  EXPECT_NEAR(bank.content.scale, engine::ApplyEase(engine::Ease::OutBack, 0.5), 1e-4);
  EXPECT_GT(bank.content.scale, 1);  // the out-back overshoot
  loop.Advance(0.2);
  EXPECT_FLOAT_EQ(bank.content.scale, 1);

  // Opening it again while shown runs OnShow again and replays the animation from 0.
  loop.Advance(0.1);
  bus.Publish(ChangeScreenMessage{ScreenId::Bank, true});
  EXPECT_EQ(bank.content.scale, 0);
  loop.Advance(0.1);
  // 0.1 s after the restart is a progress of 0.1 / 0.4 = 0.25.
  EXPECT_NEAR(bank.content.scale, engine::ApplyEase(engine::Ease::OutBack, 0.25), 1e-4);
  EXPECT_THAT(calls, ElementsAre("Bank show", "Bank show"));
}

TEST_F(NavigationScreenTest, ReopeningMidAnimationRestartsItRatherThanRacingIt) {
  auto& bank = AddScreen(ScreenId::Bank);
  bank.animateOnShow = true;
  bus.Publish(ChangeScreenMessage{ScreenId::Bank, true});
  loop.Advance(0.3);
  bus.Publish(ChangeScreenMessage{ScreenId::Bank, true});
  loop.Advance(0.15);  // the first animation would have ended and written 1 by now
  // 0.15 / 0.4 = 0.375 of the second run, while the first would have ended after 0.45 s in all.
  // With the usual OutBack constant the curve is about 1.005 here, so the tight tolerance is what
  // tells it from a plain 1.
  EXPECT_NEAR(bank.content.scale, engine::ApplyEase(engine::Ease::OutBack, 0.375), 1e-4);
}

TEST_F(NavigationScreenTest, WithoutAnimateOnShowTheScaleStaysPut) {
  auto& bank = AddScreen(ScreenId::Bank);
  bus.Publish(ChangeScreenMessage{ScreenId::Bank, true});
  EXPECT_EQ(bank.content.scale, 1);
  // No tween was even started, rather than one that happens to hold the scale at 1.
  EXPECT_FALSE(loop.Busy());
}

TEST(SafeAreaFitterTest, FitsToTheDeviceSafeAreaInProportion) {
  engine::Canvas canvas;
  // A 540 x 960 screen with 50 px kept clear at the top and the bottom.
  auto& fitter = canvas.AddChild<SafeAreaFitter>("SafeArea", engine::Rect{0, 50, 540, 860}, engine::Vec2{540, 960});
  // The canvas is 1080 x 1920, twice the device size, so device pixels double: the top margin of
  // 50 becomes 100 and the height of 860 becomes 1720.
  const engine::Rect rect = fitter.WorldRect();
  EXPECT_FLOAT_EQ(rect.x, 0);
  EXPECT_FLOAT_EQ(rect.y, 100);
  EXPECT_FLOAT_EQ(rect.w, 1080);
  EXPECT_FLOAT_EQ(rect.h, 1720);
}

class FaderScreenTest : public ::testing::Test {
 protected:
  FaderScreenTest() {
    screen.Awake();
    screen.Hide();
  }

  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Bus bus;
  engine::Canvas canvas;
  // Last member, so it is destroyed before the canvas, bus and loop passed to it.
  FaderScreen screen{canvas, bus, loop};
};

// One fade direction: the alpha expected right after the request, the alpha at the end, and
// whether the image stays on afterwards.
struct FadeCase {
  FADE fadeType;
  float startAlpha;
  float endAlpha;
  bool enabledAtEnd;
};

class FadeTest : public FaderScreenTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, FadesTheImageAlphaOverTwoSeconds) {
  const FadeCase c = GetParam();
  // Switched off beforehand, so that finding it enabled proves the request turned it on.
  screen.fader.enabled = false;

  bus.Publish(FaderRequest{c.fadeType});
  EXPECT_TRUE(screen.IsShown());
  EXPECT_TRUE(screen.fader.enabled);
  EXPECT_FLOAT_EQ(screen.fader.color.a, c.startAlpha);

  loop.Advance(1);
  // Half way through the two seconds both directions pass 0.5, so one check serves both cases.
  EXPECT_NEAR(screen.fader.color.a, 0.5f, 1e-3);
  EXPECT_TRUE(screen.fader.enabled);

  // 2.1 s in all, a little past the end, so the result does not hang on how the last frame is
  // rounded.
  loop.Advance(1.1);
  EXPECT_FLOAT_EQ(screen.fader.color.a, c.endAlpha);
  EXPECT_EQ(screen.fader.enabled, c.enabledAtEnd);
  EXPECT_FALSE(loop.Busy());
}

// FadeOut raises the alpha until the image covers everything and leaves it on. FadeIn lowers it to
// 0 and then switches the image off.
INSTANTIATE_TEST_SUITE_P(Directions, FadeTest,
                         ::testing::Values(FadeCase{FADE::FadeOut, 0, 1, true}, FadeCase{FADE::FadeIn, 1, 0, false}));

TEST_F(FaderScreenTest, AnUnknownDirectionShowsTheScreenButFadesNothing) {
  // A value that is neither direction: the screen still opens, but the alpha stays put and no
  // tween starts.
  bus.Publish(FaderRequest{static_cast<FADE>(7)});
  EXPECT_TRUE(screen.IsShown());
  EXPECT_FLOAT_EQ(screen.fader.color.a, 0);
  EXPECT_FALSE(loop.Busy());
}

TEST_F(FaderScreenTest, ANewRequestTakesOverTheRunningFade) {
  bus.Publish(FaderRequest{FADE::FadeIn});
  loop.Advance(1);
  bus.Publish(FaderRequest{FADE::FadeOut});
  loop.Advance(1.05);  // the fade in would have ended by now, switching the image off
  // The new fade starts from 0 and not from the 0.5 the old one had reached: 1.05 / 2 = 0.525,
  // where continuing from 0.5 would give about 0.76.
  EXPECT_NEAR(screen.fader.color.a, 1.05f / 2, 1e-3);
  EXPECT_TRUE(screen.fader.enabled);
  loop.Advance(1);
  EXPECT_FLOAT_EQ(screen.fader.color.a, 1);
  EXPECT_TRUE(screen.fader.enabled);
}

}  // namespace
