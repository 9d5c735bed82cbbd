// The character in the main room: the worn cloth as her skin, the change of clothes, the gift
// reaction and her tap area.
#include "game/characters/view/CharacterView.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tests/game/rooms/RoomsFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;

// Checks how the character view answers bus messages and purchases, reading the figure, the
// effects and the shadow it exposes. Make builds a view over the shared npcController and starts
// it, so a test decides when she first appears and what the controller holds by then. Messages
// published afterwards take effect inside Publish, while the change of clothes and the animations
// move on with loop.Advance.
class CharacterViewTest : public RoomsTest {
 protected:
  // Calling it again builds the new view before the assignment destroys the old one. A test that
  // wants one view at a time resets `view` first.
  CharacterView& Make() {
    view = std::make_unique<CharacterView>(canvas, bus, loop);
    view->Construct(npcController);
    view->Start();
    return *view;
  }
  engine::SkeletonAnimation& Figure() { return view->_characterSkeletonAnimation; }

  std::unique_ptr<CharacterView> view;
};

TEST_F(CharacterViewTest, SheWearsTheEquippedClothFromTheStart) {
  EXPECT_EQ(Make().characterID, "Ada");
  EXPECT_EQ(Figure().Skin(), "skin0");  // the default outfit on a fresh save
  EXPECT_EQ(Figure().SkinSprite().path, "Art/Test/Ada_0.svg");
  EXPECT_EQ(Figure().Current(0).AnimationName(), "idle");

  npcController.BuyCloth("Ada_cloth_2");
  npcController.Equip("Ada", "Ada_cloth_2");
  // The new view never hears the Equip above, so skin2 has to reach it through npcController.
  view.reset();
  Make();
  EXPECT_EQ(Figure().Skin(), "skin2");
}

TEST_F(CharacterViewTest, AnImmediateEquipSwitchesAtOnceAndCallsBack) {
  Make();
  // Takes the idle animation out of the setup pose, so the pose check below has something to
  // prove.
  loop.Advance(0.5);  // mid-bob
  int called = 0;
  bus.Publish(EquipMessage{.NpcId = "Ada", .ItemId = "Ada_cloth_1", .SkinName = "skin1", .Immediate = true,
                           .Callback = [&] { ++called; }});
  EXPECT_EQ(Figure().Skin(), "skin1");
  EXPECT_EQ(Figure().Pose(), engine::SkeletonPose{});  // back in the setup pose
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(view->changeSkinAnimation.active);

  bus.Publish(EquipMessage{.NpcId = "Bea", .ItemId = "Bea_cloth_0", .SkinName = "skin0", .Immediate = true});
  EXPECT_EQ(Figure().Skin(), "skin1");  // another character's wardrobe
}

TEST_F(CharacterViewTest, AChangeOfClothesSwitchesHalfwayAndCallsBackAfterOneAndAHalfSeconds) {
  Make();
  std::optional<double> calledAt;
  bus.Publish(EquipMessage{.NpcId = "Ada", .ItemId = "Ada_cloth_2", .SkinName = "skin2", .Immediate = false,
                           .Callback = [&] { calledAt = loop.Time(); }});
  EXPECT_TRUE(view->changeSkinAnimation.active);
  EXPECT_EQ(view->changeSkinAnimation.Current(0).AnimationName(), "action");
  // The steps close in on the halfway point: 0.74 s is just short of 0.75 and the next 0.02 makes
  // 0.76.
  loop.Advance(0.74);
  EXPECT_EQ(Figure().Skin(), "skin0");
  loop.Advance(0.02);
  EXPECT_EQ(Figure().Skin(), "skin2");
  // The total is now 1.48 s, short of 1.5; the 0.04 below makes it 1.52.
  loop.Advance(0.72);
  EXPECT_FALSE(calledAt);
  EXPECT_TRUE(view->changeSkinAnimation.active);
  loop.Advance(0.04);
  ASSERT_TRUE(calledAt);
  EXPECT_NEAR(*calledAt, 1.5, 0.02);
  EXPECT_FALSE(view->changeSkinAnimation.active);
  EXPECT_TRUE(view->changeSkinAnimation.Current(0).IsEnded());
}

TEST_F(CharacterViewTest, AnUnknownSkinIsLoggedAndSheKeepsHerOwn) {
  Make();
  // The capture has to exist before the message, which logs while it is being published.
  const engine::LogCapture log;
  bus.Publish(EquipMessage{.NpcId = "Ada", .SkinName = "swimsuit", .Immediate = true});
  EXPECT_EQ(Figure().Skin(), "skin0");
  EXPECT_TRUE(log.Contains("Skin not found: swimsuit (Ada)"));
}

TEST_F(CharacterViewTest, AGiftPlaysTheSparklesAndHerGiftAnimationUntilTheGlowEnds) {
  Make();
  std::vector<std::string> triggers;
  engine::Subscription listening = view->charAnimator.triggered.Add([&](std::string name) { triggers.push_back(name); });
  // Buying a Flat upgrade is what sets off the reaction; the test publishes no message for it.
  ASSERT_TRUE(npcController.BuyGroupUpgrade("Ada", UpgradeType::Flat, characters[0].FlatUpgrades.upgrades[0]));
  EXPECT_THAT(triggers, ElementsAre("GiftAccepted"));
  EXPECT_EQ(Figure().Current(1).AnimationName(), "GiftAccepted");
  for (engine::SkeletonAnimation* effect : {&view->giftDownAnimation, &view->giftUpAnimation}) {
    EXPECT_TRUE(effect->active);
    EXPECT_EQ(effect->Current(0).AnimationName(), "action");
    EXPECT_FALSE(effect->Current(0).Loop());
  }
  loop.Advance(0.25);
  EXPECT_GT(Figure().Pose().scale, 1.05f);

  // Turning the glow off both hides the effects and ends their tracks, though no time has passed
  // since the check above.
  bus.Publish(GlowEffectMessage{false});
  for (engine::SkeletonAnimation* effect : {&view->giftDownAnimation, &view->giftUpAnimation}) {
    EXPECT_FALSE(effect->active);
    EXPECT_TRUE(effect->Current(0).IsEnded());
  }
  bus.Publish(GlowEffectMessage{true});  // the glow alone, without her reaction
  EXPECT_TRUE(view->giftUpAnimation.active);
  EXPECT_THAT(triggers, ElementsAre("GiftAccepted"));
}

TEST_F(CharacterViewTest, HidingHerKeepsHerAnimatingUnseenAndATapOnHerIsHeard) {
  Make();
  int taps = 0;
  engine::Subscription counting = bus.Subscribe<TapToCaharacterMessage>([&](const TapToCaharacterMessage&) { ++taps; });
  Tap(canvas, "CharacterView/characterClickHandler");
  EXPECT_EQ(taps, 1);

  bus.Publish(ShowCharacterMessage{false});
  EXPECT_FALSE(Figure().enabled);
  EXPECT_FALSE(view->shadow.active);
  // Her figure is no longer drawn, so the track time is the sign that the animation still runs.
  const double before = Figure().Current(0).TrackTime();
  loop.Advance(0.5);
  EXPECT_GT(Figure().Current(0).TrackTime(), before);
  bus.Publish(ShowCharacterMessage{true});
  EXPECT_TRUE(Figure().enabled);
  EXPECT_TRUE(view->shadow.active);
}

}  // namespace
