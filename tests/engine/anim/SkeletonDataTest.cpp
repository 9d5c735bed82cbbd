// Reading a figure's authored description, and the curves its animations move along.
#include "engine/anim/SkeletonData.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/data/Json.h"
#include "tests/engine/data/ErrorOf.h"

namespace engine::testing {
namespace {

using ::testing::HasSubstr;

// The two animations differ on purpose: "idle" asks for looping and an ease and drives y alone,
// while "action" leaves both out, starts its alpha keys at 0.5 s instead of 0 and gives scale a
// single key.
const char* const kFigure = R"({
  "defaultSkin": "Casual",
  "startingAnimation": "idle",
  "skins": { "Casual": "Art/Anna/Casual.svg", "Dress": "Art/Anna/Dress.svg" },
  "animations": {
    "idle": { "duration": 2, "loop": true, "y": { "ease": "InOutSine", "keys": [[0, 0], [1, -10], [2, 0]] } },
    "action": { "duration": 1.5, "alpha": { "keys": [[0.5, 0], [1, 1]] }, "scale": { "keys": [[0, 2]] } }
  }
})";

// Parser and reader get the same source name, so an error from either stage can be traced to
// figure.json.
SkeletonData Read(const std::string& text) { return ReadSkeletonData(ParseJson(text, "figure.json"), "figure.json"); }

TEST(SkeletonDataTest, ReadsSkinsAnimationsAndTheirCurves) {
  const SkeletonData data = Read(kFigure);
  EXPECT_EQ(data.defaultSkin, "Casual");
  EXPECT_EQ(data.startingAnimation, "idle");
  ASSERT_NE(data.FindSkin("Dress"), nullptr);
  EXPECT_EQ(data.FindSkin("Dress")->path, "Art/Anna/Dress.svg");
  // An unknown skin gives null, not the default skin, so a caller has to check before using the
  // result.
  EXPECT_EQ(data.FindSkin("Swimsuit"), nullptr);

  const SkeletonAnimationData* idle = data.FindAnimation("idle");
  ASSERT_NE(idle, nullptr);
  EXPECT_TRUE(idle->loop);
  EXPECT_DOUBLE_EQ(idle->duration, 2);
  // A channel absent from the JSON stays an empty optional, which is how Apply can tell "not
  // driven" from "driven to zero".
  ASSERT_TRUE(idle->y.has_value());
  EXPECT_FALSE(idle->x.has_value());

  const SkeletonAnimationData* action = data.FindAnimation("action");
  ASSERT_NE(action, nullptr);
  EXPECT_FALSE(action->loop);  // loops only when authored so
  // x starts at a value no curve produces, so a reset to the default would show.
  SkeletonPose pose{.x = 7};
  // 0.75 s lies halfway between the alpha keys (0.5, 0) and (1, 1), which gives 0.5. The lone
  // scale key at 0 holds its value 2 for every later time.
  action->Apply(0.75, pose);
  EXPECT_FLOAT_EQ(pose.alpha, 0.5f);
  EXPECT_FLOAT_EQ(pose.scale, 2);
  EXPECT_FLOAT_EQ(pose.x, 7);  // a channel the animation does not drive stays
}

TEST(SkeletonDataTest, ACurveHoldsOutsideItsKeysAndEasesEachStep) {
  // Time 0 precedes the first key and holds 10; time 2 is halfway from 10 to 30, so 20; time 3.5
  // is halfway from 30 down to 0, so 15; time 9 is past the last key and holds 0.
  const AnimationCurve linear{.keys = {{1, 10}, {3, 30}, {4, 0}}};
  EXPECT_FLOAT_EQ(linear.Evaluate(0), 10);
  EXPECT_FLOAT_EQ(linear.Evaluate(2), 20);
  EXPECT_FLOAT_EQ(linear.Evaluate(3.5), 15);
  EXPECT_FLOAT_EQ(linear.Evaluate(9), 0);

  const AnimationCurve sine{.keys = {{0, 0}, {1, 100}}, .ease = Ease::InOutSine};
  // A quarter of the way in, the sine ease has covered (1 - cos(45°)) / 2, about 0.146, so the
  // value is near 14.6 where a linear curve would give 25.
  EXPECT_NEAR(sine.Evaluate(0.25), 100 * (1 - std::cos(std::numbers::pi / 4)) / 2, 1e-3);
  EXPECT_FLOAT_EQ(sine.Evaluate(1), 100);
}

// A description with one mistake and a fragment its error text must contain.
struct BrokenCase {
  const char* text;
  const char* problem;
};

TEST(SkeletonDataTest, RejectsBrokenDescriptionsNamingTheField) {
  // The fragments pin the path inside the message as well as the complaint: a bad duration is
  // reported under "animations: idle", and a bad key by its index, as in keys[1]. Rewording or
  // reordering these messages in the reader breaks the cases here.
  const BrokenCase cases[] = {
      {R"({"defaultSkin": "A", "animations": {}})", "field 'skins': missing"},
      {R"({"skins": {"A": 1}, "defaultSkin": "A", "animations": {}})", "field 'A': expected string"},
      {R"({"skins": {"A": "a.svg"}, "defaultSkin": "B", "animations": {}})", "no skin named 'B'"},
      {R"({"skins": {"A": "a.svg"}, "defaultSkin": "A", "animations": {}, "startingAnimation": "idle"})",
       "no animation named 'idle'"},
      {R"({"skins": {"A": "a.svg"}, "defaultSkin": "A", "animations": {"idle": {"duration": 0}}})",
       "animations: idle: field 'duration': must be above zero"},
      {R"({"skins": {"A": "a.svg"}, "defaultSkin": "A",
           "animations": {"idle": {"duration": 1, "y": {"keys": [[0.5, 1], [0.2, 0]]}}}})",
       "idle: y: field 'keys[1]': time before the previous key's"},
      {R"({"skins": {"A": "a.svg"}, "defaultSkin": "A",
           "animations": {"idle": {"duration": 1, "y": {"keys": [[0, 1], [2, 0]]}}}})",
       "field 'keys[1]': time outside the animation's duration"},
      {R"({"skins": {"A": "a.svg"}, "defaultSkin": "A",
           "animations": {"idle": {"duration": 1, "y": {"keys": [[0, 1, 2]]}}}})",
       "field 'keys[0]': expected [time, value]"},
      {R"({"skins": {"A": "a.svg"}, "defaultSkin": "A",
           "animations": {"idle": {"duration": 1, "alpha": {"keys": []}}}})",
       "field 'keys': expected a non-empty array"},
      {R"({"skins": {"A": "a.svg"}, "defaultSkin": "A",
           "animations": {"idle": {"duration": 1, "y": {"ease": "Bouncy", "keys": [[0, 1]]}}}})",
       "field 'ease': unknown ease 'Bouncy'"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Both parts are required: the file name says which figure is broken, the fragment says where
    // in it.
    const std::string error = ErrorOf([&] { Read(c.text); });
    EXPECT_THAT(error, HasSubstr("figure.json"));
    EXPECT_THAT(error, HasSubstr(c.problem));
  }
}

}  // namespace
}  // namespace engine::testing
