// The loading view: its bar fills over each message's duration, restarts from where it stands,
// clamps; the view covers what lies beneath it until the game begins, then is gone.
#include "game/startup/LoadCanvas.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/StartupMessages.h"

namespace {

class LoadCanvasTest : public ::testing::Test {
 protected:
  void Progress(float value, float duration) {
    bus.Publish(LoadGameProgressMessage{.value = value, .duration = duration});
  }
  float ProgressValue() { return Node<engine::Slider>("LoadCanvas/progressSlider").Value(); }
  std::string ProgressText() { return Node<engine::Text>("LoadCanvas/progressText").text; }

  template <class T>
  T& Node(std::string_view path) {
    T* node = canvas.Find<T>(path);
    if (!node) throw std::runtime_error("no node " + std::string(path));
    return *node;
  }

  engine::Bus bus;
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  engine::Button& beneath = canvas.AddChild<engine::Button>("beneath");  // made before the view
  LoadCanvas loadCanvas{canvas, bus, loop};
};

TEST_F(LoadCanvasTest, StartsEmptyWithItsPictures) {
  EXPECT_EQ(ProgressValue(), 0.0f);
  EXPECT_EQ(ProgressText(), "0%");
  EXPECT_EQ(Node<engine::Slider>("LoadCanvas/progressSlider").MaxValue(), 1.0f);
  EXPECT_EQ(Node<engine::Image>("LoadCanvas/background").sprite.path, "Art/Backgrounds/Loading.svg");
  EXPECT_EQ(Node<engine::Image>("LoadCanvas/logo").sprite.path, "Art/Logo.svg");
  EXPECT_NE(canvas.Find<engine::Text>("LoadCanvas/title"), nullptr);
}

// The real boot: 1% over half a second, then toward 90% over 30 seconds.
TEST_F(LoadCanvasTest, ReachesNinetyPercentOnlyAfterThirtySeconds) {
  Progress(0.01f, 0.5f);
  loop.Advance(0.5);
  EXPECT_EQ(ProgressText(), "1%");

  Progress(0.9f, 30.0f);
  loop.Advance(10.0);
  EXPECT_NEAR(ProgressValue(), 0.01f + 0.89f / 3, 1e-4f);
  EXPECT_EQ(ProgressText(), "31%");
  loop.Advance(19.0);
  EXPECT_EQ(ProgressText(), "87%");
  loop.Advance(1.0);
  EXPECT_EQ(ProgressValue(), 0.9f);
  EXPECT_EQ(ProgressText(), "90%");
}

// The last message restarts the fill from the bar's current value and takes its own duration.
TEST_F(LoadCanvasTest, ANewMessageRestartsFromWhereTheBarStands) {
  Progress(0.9f, 30.0f);
  loop.Advance(10.0);
  const float midway = ProgressValue();
  EXPECT_NEAR(midway, 0.3f, 1e-3f);

  Progress(1.0f, 1.0f);
  EXPECT_EQ(ProgressValue(), midway);
  loop.Advance(0.5);
  EXPECT_NEAR(ProgressValue(), midway + 0.5f * (1.0f - midway), 1e-4f);
  loop.Advance(0.5);
  EXPECT_EQ(ProgressValue(), 1.0f);
  EXPECT_EQ(ProgressText(), "100%");
  loop.Advance(30.0);  // the old fill is gone: nothing pulls the bar back to 90%
  EXPECT_EQ(ProgressText(), "100%");
}

struct Target {
  float value;
  float duration;
  float expected;
  std::string text;
};

class LoadCanvasTargetTest : public LoadCanvasTest, public ::testing::WithParamInterface<Target> {};

TEST_P(LoadCanvasTargetTest, EndsOnTheClampedTarget) {
  const Target& target = GetParam();
  Progress(target.value, target.duration);
  loop.Advance(target.duration + 0.1);
  EXPECT_EQ(ProgressValue(), target.expected);
  EXPECT_EQ(ProgressText(), target.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadCanvasTargetTest,
                         ::testing::Values(Target{0.25f, 1.0f, 0.25f, "25%"}, Target{1.5f, 1.0f, 1.0f, "100%"},
                                           Target{-0.5f, 1.0f, 0.0f, "0%"}, Target{0.7f, 0.0f, 0.7f, "70%"},
                                           Target{0.333f, 2.0f, 0.333f, "33%"}));

// Until the game begins nothing beneath the view takes a tap; then the view's nodes are gone and a
// late message finds nothing to fill.
TEST_F(LoadCanvasTest, CoversWhatIsBeneathUntilTheGameBegins) {
  beneath.Stretch();
  const engine::Vec2 centre{540, 960};
  EXPECT_EQ(engine::ButtonAt(canvas, centre), nullptr);
  EXPECT_EQ(engine::HitTest(canvas, centre), canvas.Find("LoadCanvas/background"));

  Progress(1.0f, 1.0f);
  loop.Advance(0.5);
  bus.Publish(LoadMainSceneMessage{});
  EXPECT_TRUE(loadCanvas.IsDestroyed());
  EXPECT_EQ(canvas.Find("LoadCanvas"), nullptr);
  EXPECT_EQ(loadCanvas.Root(), nullptr);
  EXPECT_EQ(loadCanvas.PrivacyPopup(), nullptr);
  EXPECT_EQ(engine::ButtonAt(canvas, centre), &beneath);

  loop.Advance(1.0);
  Progress(0.2f, 0.0f);
  loop.RunFrame();
  EXPECT_EQ(canvas.ChildCount(), 1u);
}

}  // namespace
