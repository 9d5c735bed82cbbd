// Presses and releases turned into button signals, and listeners that come and go.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Pointer.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Feeds presses and releases into a Pointer and checks which signals the buttons give and in what
// order. A press on a usable button sends down and holds it; letting go sends up, then click if
// the release is on that button and it can still be pressed, otherwise exit. The fixture's
// listeners write these signals into one shared list, so a test compares the whole sequence. The
// listener tests at the end need no pointer: they invoke onClick directly to settle what happens
// when listeners are added or removed, also in the middle of a call.
constexpr Vec2 kOnOk{540, 960};
// The cancel button is centred 400 below the canvas centre: 960 + 400 = 1360. It spans y
// 1300..1420, clear of ok at 900..1020.
constexpr Vec2 kOnCancel{540, 1360};
constexpr Vec2 kOnNothing{100, 100};

class PointerTest : public ::testing::Test {
 protected:
  PointerTest() {
    ok.Place({.5f, .5f}, {0, 0}, {300, 120});
    cancel.Place({.5f, .5f}, {0, 400}, {300, 120});
    Record(ok);
    Record(cancel);
  }

  // The bag keeps the subscriptions, because a listener is removed when its Subscription goes out
  // of scope. These listeners are added in the constructor, so they run before those a test adds
  // to the same signal.
  void Record(Button& button) {
    bag += button.onPointerDown.Add([this, &button] { events.push_back(button.name + ".down"); });
    bag += button.onPointerUp.Add([this, &button] { events.push_back(button.name + ".up"); });
    bag += button.onClick.Add([this, &button] { events.push_back(button.name + ".click"); });
    bag += button.onPointerExit.Add([this, &button] { events.push_back(button.name + ".exit"); });
  }

  void Tap(Vec2 point) {
    pointer.Down(point);
    pointer.Up(point);
  }

  // Declared first because the buttons and the pointer below are built from it; it is also
  // destroyed after them.
  Canvas canvas;
  Button& ok = canvas.AddChild<Button>("ok");
  Button& cancel = canvas.AddChild<Button>("cancel");
  Pointer pointer{canvas};
  DisposableBag bag;
  std::vector<std::string> events;
};

// One finger event: a press when down is true, a release when it is false.
struct Step {
  bool down;
  Vec2 point;
};

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> events;
};

class PointerSequenceTest : public PointerTest,
                            public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(PointerSequenceTest, SignalsFollowTheFinger) {
  for (const Step& step : GetParam().steps) {
    step.down ? pointer.Down(step.point) : pointer.Up(step.point);
  }
  EXPECT_EQ(events, GetParam().events);
}

// In NewPressLetsGoOfTheHeldOne no release comes between the presses, so the second one first ends
// the hold on ok with up and exit, and then sends cancel.down. In ReleasedOverAnotherButton the
// cancel button hears nothing, since it was never pressed.
INSTANTIATE_TEST_SUITE_P(
    Ui, PointerSequenceTest,
    ::testing::Values(
        SequenceCase{"Tap", {{true, kOnOk}, {false, kOnOk}}, {"ok.down", "ok.up", "ok.click"}},
        SequenceCase{"ReleasedOffTheButton",
                     {{true, kOnOk}, {false, kOnNothing}},
                     {"ok.down", "ok.up", "ok.exit"}},
        SequenceCase{"ReleasedOverAnotherButton",
                     {{true, kOnOk}, {false, kOnCancel}},
                     {"ok.down", "ok.up", "ok.exit"}},
        SequenceCase{"UpWithoutDown", {{false, kOnOk}}, {}},
        SequenceCase{"PressedElsewhereReleasedOnIt", {{true, kOnNothing}, {false, kOnOk}}, {}},
        SequenceCase{"SecondUpDoesNothing",
                     {{true, kOnOk}, {false, kOnOk}, {false, kOnOk}},
                     {"ok.down", "ok.up", "ok.click"}},
        SequenceCase{"NewPressLetsGoOfTheHeldOne",
                     {{true, kOnOk}, {true, kOnCancel}, {false, kOnCancel}},
                     {"ok.down", "ok.up", "ok.exit", "cancel.down", "cancel.up", "cancel.click"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, ButtonsThatCannotBePressedHearNothing) {
  ok.interactable = false;
  Tap(kOnOk);
  cancel.active = false;
  Tap(kOnCancel);
  EXPECT_THAT(events, IsEmpty());
}

// Once down was sent, up still follows, so a pressed look can be undone; exit takes the place of
// click.
TEST_F(PointerTest, NoClickWhenTheButtonStopsBeingPressableBeforeTheRelease) {
  pointer.Down(kOnOk);
  ok.interactable = false;
  pointer.Up(kOnOk);
  pointer.Down(kOnCancel);
  cancel.active = false;
  pointer.Up(kOnCancel);
  EXPECT_THAT(events, ElementsAre("ok.down", "ok.up", "ok.exit", "cancel.down", "cancel.up",
                                  "cancel.exit"));
}

TEST_F(PointerTest, AReleaseListenerCanStillStopTheClick) {
  // Runs after the recording listener but before the pointer decides between click and exit, so
  // that decision has to look at the button again after the up listeners.
  bag += ok.onPointerUp.Add([this] { ok.interactable = false; });
  Tap(kOnOk);
  EXPECT_THAT(events, ElementsAre("ok.down", "ok.up", "ok.exit"));
}

TEST_F(PointerTest, CancelLetsGoWithoutAClick) {
  pointer.Down(kOnOk);
  EXPECT_EQ(pointer.Pressed(), &ok);
  pointer.Cancel();
  // Nothing is held after Cancel, so this release adds no second up.
  pointer.Up(kOnOk);
  EXPECT_EQ(pointer.Pressed(), nullptr);
  EXPECT_THAT(events, ElementsAre("ok.down", "ok.up", "ok.exit"));
}

TEST_F(PointerTest, AButtonDestroyedWhileHeldIsForgotten) {
  pointer.Down(kOnOk);
  // The pointer still holds ok at this moment and must notice that it is gone instead of
  // signalling it: neither up nor exit follows. The bag's subscriptions also outlive the signals
  // they came from.
  ok.Destroy();
  pointer.Up(kOnOk);
  EXPECT_THAT(events, ElementsAre("ok.down"));
}

TEST_F(PointerTest, AButtonMayDestroyItselfInItsReleaseListener) {
  // cancel.up is recorded before the button goes; afterwards there is no button left to send click
  // or exit.
  bag += cancel.onPointerUp.Add([this] { cancel.Destroy(); });
  Tap(kOnCancel);
  EXPECT_THAT(events, ElementsAre("cancel.down", "cancel.up"));
  EXPECT_EQ(canvas.Find("cancel"), nullptr);
}

TEST_F(PointerTest, ClosingItsScreenFromTheClickIsSafe) {
  Node& popup = canvas.AddChild("popup");
  popup.Stretch();
  Button& close = popup.AddChild<Button>("close");
  close.Stretch();
  bool closed = false;
  // Destroys the popup and with it the button whose onClick is being invoked, so the call has to
  // outlast its own signal for the second listener to run.
  bag += close.onClick.Add([&] { close.Parent()->Destroy(); });
  bag += close.onClick.Add([&] { closed = true; });
  // The close button fills the canvas and is drawn last, so even this point lands on it.
  Tap(kOnNothing);
  EXPECT_EQ(canvas.Find("popup"), nullptr);
  EXPECT_TRUE(closed);  // listeners of that click still run
}

class ListenerTest : public ::testing::Test {
 protected:
  Button button{"button"};
  std::vector<std::string> calls;
};

TEST_F(ListenerTest, DisposingRemovesOneListenerAndRemoveAllEveryOne) {
  Subscription first = button.onClick.Add([this] { calls.push_back("first"); });
  Subscription second = button.onClick.Add([this] { calls.push_back("second"); });
  Subscription third = button.onClick.Add([this] { calls.push_back("third"); });
  button.onClick.Invoke();
  second.Dispose();
  button.onClick.Invoke();
  button.onClick.RemoveAll();
  button.onClick.Invoke();
  {
    // The Subscription ends with this block, which removes the listener before the next Invoke.
    Subscription dropped = button.onClick.Add([this] { calls.push_back("dropped"); });
  }
  button.onClick.Invoke();
  EXPECT_THAT(calls, ElementsAre("first", "second", "third", "first", "third"));
}

TEST_F(ListenerTest, RemovalsDuringAClickTakeEffectAtOnce) {
  // Both are declared before the listeners exist so that the first lambda can capture them by
  // reference; later is filled in before the first Invoke.
  Subscription later;
  Subscription self;
  self = button.onClick.Add([&] {
    calls.push_back("self");
    // The listener removes itself while it is running, so its captures must stay alive until it
    // returns: it still uses later on the next line.
    self.Dispose();
    later.Dispose();
  });
  later = button.onClick.Add([&] { calls.push_back("later"); });
  button.onClick.Invoke();
  button.onClick.Invoke();
  EXPECT_THAT(calls, ElementsAre("self"));
}

TEST_F(ListenerTest, RemoveAllDuringAClickStopsTheRest) {
  DisposableBag bag;
  bag += button.onClick.Add([&] {
    calls.push_back("first");
    button.onClick.RemoveAll();
  });
  bag += button.onClick.Add([&] { calls.push_back("second"); });
  button.onClick.Invoke();
  button.onClick.Invoke();
  EXPECT_THAT(calls, ElementsAre("first"));
}

TEST_F(ListenerTest, AListenerAddedDuringAClickHearsTheNextOne) {
  DisposableBag bag;
  bag += button.onClick.Add([&] {
    calls.push_back("adder");
    // Each call of the adder adds one more listener. The second Invoke therefore runs the one
    // added in the first, while the one it adds itself waits, giving a single "added".
    bag += button.onClick.Add([&] { calls.push_back("added"); });
  });
  button.onClick.Invoke();
  EXPECT_THAT(calls, ElementsAre("adder"));
  button.onClick.Invoke();
  EXPECT_THAT(calls, ElementsAre("adder", "adder", "added"));
}

}  // namespace
}  // namespace engine::testing
