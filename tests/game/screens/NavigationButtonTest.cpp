// Buttons that publish their authored message, the back button and the pressable button's scale.
#include "game/screens/EventButton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"
#include "game/screens/BackToMainScreenButton.h"
#include "game/screens/ButtonScalable.h"
#include "game/offers/ShowOffersMessageButton.h"
#include "game/screens/PanelOpener.h"
#include "game/core/StartupMessages.h"

namespace {

using ::testing::ElementsAre;

// How often a message of type T was published.
template <class T>
struct Counter {
  // The callback captures this, so a Counter has to stay where it was built; a copy or move would
  // leave the bus counting into the old object. Since count is declared before subscription, it is
  // already 0 when the subscription starts and still exists when the subscription ends.
  explicit Counter(engine::Bus& bus) : subscription(bus.Subscribe<T>([this](const T&) { ++count; })) {}
  int count = 0;
  engine::Subscription subscription;
};

class NavigationButtonTest : public ::testing::Test {
 protected:
  engine::Bus bus;
  engine::Canvas canvas;
  // Owned by the canvas; the fixture only holds a reference.
  engine::Button& button = canvas.AddChild<engine::Button>("button");
};

TEST_F(NavigationButtonTest, AScreenButtonPublishesItsAuthoredMessageOnEveryClick) {
  std::vector<std::string> sent;
  auto trace = bus.Subscribe<ChangeScreenMessage>([&](const ChangeScreenMessage& m) {
    sent.push_back(std::string(ToString(m.screenId)) + (m.enabled ? " true" : " false"));
  });
  ScreenMessageButton openBank(button, bus, {ScreenId::Bank, true});

  button.onClick.Invoke();
  button.onClick.Invoke();
  openBank.message.enabled = false;  // later clicks send the object as it is now
  button.onClick.Invoke();
  EXPECT_THAT(sent, ElementsAre("Bank true", "Bank true", "Bank false"));
}

TEST_F(NavigationButtonTest, AnArrayButtonPublishesItsWholeArray) {
  std::vector<ChangeScreensMessage> sent;
  auto trace = bus.Subscribe<ChangeScreensMessage>([&](const ChangeScreensMessage& m) { sent.push_back(m); });
  ArrayScreensMessageButton close(button, bus, {{ScreenId::Settings, ScreenId::Languages}, false});

  button.onClick.Invoke();
  // ASSERT rather than EXPECT, because sent[0] below must not be read from an empty vector.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_THAT(sent[0].screensId, ElementsAre(ScreenId::Settings, ScreenId::Languages));
  EXPECT_FALSE(sent[0].enabled);
}

TEST_F(NavigationButtonTest, MessagesWithoutFieldsGoOutOncePerClick) {
  // A second button keeps the two counts apart: two clicks on one and one on the other must give
  // exactly 2 and 1.
  auto& backButton = canvas.AddChild<engine::Button>("backButton");
  Counter<ShowOffersMessage> offers(bus);
  Counter<BackToMainScreenMessage> back(bus);
  ShowOffersMessageButton showOffers(button, bus);
  BackToMainScreenButton backToMain(backButton, bus);

  button.onClick.Invoke();
  button.onClick.Invoke();
  backButton.onClick.Invoke();
  EXPECT_EQ(offers.count, 2);
  EXPECT_EQ(back.count, 1);
}

TEST_F(NavigationButtonTest, EitherSideMayGoFirst) {
  Counter<BackToMainScreenMessage> back(bus);
  {
    BackToMainScreenButton gone(button, bus);
  }
  button.onClick.Invoke();  // its listener ended with it
  EXPECT_EQ(back.count, 0);

  // The reverse order of the block above: here the node goes first, and the component's destructor
  // runs only at the end of the test.
  auto& doomed = canvas.AddChild<engine::Button>("doomed");
  BackToMainScreenButton outlives(doomed, bus);
  doomed.Destroy();  // and it ends harmlessly after the button
}

class ButtonScalableTest : public ::testing::Test {
 protected:
  // Centred on the canvas and 200 units wide and high, so kCentre hits it and kElsewhere falls
  // well outside.
  ButtonScalableTest() { button.Place({0.5f, 0.5f}, {0, 0}, {200, 200}); }

  static constexpr engine::Vec2 kCentre{540, 960};
  static constexpr engine::Vec2 kElsewhere{100, 100};

  // Members are destroyed in reverse order, so the canvas with its button goes before the bus and
  // the loop that the button was given.
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Bus bus;
  engine::Canvas canvas;
  ButtonScalable& button = canvas.AddChild<ButtonScalable>("button", bus, loop);
  engine::Pointer pointer{canvas};
  Counter<ButtonClickedMessage> clicks{bus};
};

TEST_F(ButtonScalableTest, PressShrinksAndAClickSpringsBackWithTheClickSound) {
  pointer.Down(kCentre);
  loop.Advance(0.15);
  // Half of the 0.3 s press. OutCubic at 0.5 is 1 - 0.5^3 = 0.875, so the scale is 1 - 0.2 * 0.875
  // = 0.825.
  EXPECT_NEAR(button.scale, 1 - 0.2 * engine::ApplyEase(engine::Ease::OutCubic, 0.5), 1e-4);
  loop.Advance(0.15);
  EXPECT_FLOAT_EQ(button.scale, 0.8f);
  EXPECT_EQ(clicks.count, 0);

  pointer.Up(kCentre);
  // The click goes out within Up itself, before any frame of the spring back has run.
  EXPECT_EQ(clicks.count, 1);
  loop.Advance(0.15);
  // OutBack overshoots its target, so half way through the return the scale already lies a little
  // above 1 before it settles.
  EXPECT_NEAR(button.scale, 0.8 + 0.2 * engine::ApplyEase(engine::Ease::OutBack, 0.5), 1e-4);
  loop.Advance(0.15);
  EXPECT_FLOAT_EQ(button.scale, 1);
}

TEST_F(ButtonScalableTest, LettingGoElsewhereSpringsBackWithoutAClick) {
  pointer.Down(kCentre);
  loop.Advance(0.1);
  // A third of the press has run: OutCubic gives about 0.70, so the scale is about 0.86. A spring
  // that started from 0.8 instead would have reached only about 0.83 after the next 0.01 s and
  // would fail the comparison.
  const float pressed = button.scale;
  pointer.Up(kElsewhere);
  loop.Advance(0.01);
  EXPECT_GT(button.scale, pressed);  // from where the press left it, not from 0.8
  loop.Advance(0.3);
  EXPECT_FLOAT_EQ(button.scale, 1);
  EXPECT_EQ(clicks.count, 0);
}

TEST_F(ButtonScalableTest, AFocusChangeSnapsBackAndStopsTheAnimation) {
  // Losing and regaining focus must both reset the button, hence one round for each value.
  for (const bool focus : {false, true}) {
    SCOPED_TRACE(focus);
    pointer.Down(kCentre);
    loop.Advance(0.1);
    bus.Publish(ApplicationFocusMessage{focus});
    EXPECT_EQ(button.scale, 1);
    // Long enough for the interrupted press to have finished; a tween still alive would have
    // pulled the scale down to 0.8.
    loop.Advance(0.3);
    EXPECT_EQ(button.scale, 1);
    // Drops the finger still held down, so the next round starts with a fresh press.
    pointer.Cancel();
  }
}

TEST_F(ButtonScalableTest, DestroyedMidAnimationItsTweenStops) {
  pointer.Down(kCentre);
  loop.Advance(0.1);
  button.Destroy();
  loop.Advance(0.3);
  // An idle loop shows that the tween went with the button instead of running on against a
  // destroyed node.
  EXPECT_FALSE(loop.Busy());
  bus.Publish(ApplicationFocusMessage{true});  // no listener left behind
}

TEST(PanelOpenerTest, EachCallFlipsTheOpenSwitchOfThePanelsAnimator) {
  engine::Node panel("panel");
  engine::Animator animator;
  PanelOpener opener;
  opener.OpenPanel();  // neither panel nor animator yet: nothing to open
  opener.Panel = &panel;
  opener.OpenPanel();  // a panel without an animator
  // The animator is not connected yet, so the two calls above cannot have reached it.
  EXPECT_FALSE(animator.GetBool("Open"));

  opener.panelAnimator = &animator;
  opener.OpenPanel();
  EXPECT_TRUE(animator.GetBool("Open"));
  opener.OpenPanel();
  EXPECT_FALSE(animator.GetBool("Open"));
}

}  // namespace
