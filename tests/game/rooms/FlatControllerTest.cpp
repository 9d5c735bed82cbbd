// The flat's background: the chosen one at start, and the change a Flat upgrade brings.
#include "game/rooms/FlatController.h"

#include <gtest/gtest.h>

#include "game/characters/UpgradeType.h"
#include "tests/game/rooms/RoomsFixture.h"

namespace {

// Checks which background the flat shows and how it fades to another. Make picks up the chosen one
// through npcController; later a purchase or a ChangeHouseMessage puts the new sprite in Next,
// which fades in over Previous until Previous takes the sprite and Next is switched off.
class FlatControllerTest : public RoomsTest {
 protected:
  FlatController& Make() {
    flat = std::make_unique<FlatController>(canvas, bus, loop);
    flat->Construct(npcController);
    return *flat;
  }

  std::unique_ptr<FlatController> flat;
};

TEST_F(FlatControllerTest, StartsWithTheChosenBackgroundOrTheAuthoredOne) {
  EXPECT_EQ(Make().Previous.sprite.path, "Art/Backgrounds/Main.svg");  // none chosen on a fresh save
  // Written straight into the saved values before the rebuild below, because the background is
  // looked up when Make runs.
  UserStaticStorage::Current()->intValues["background_index_Ada_"] = 1;
  flat.reset();
  EXPECT_EQ(Make().Previous.sprite.path, "Art/Test/Ada_Room1.svg");
  EXPECT_EQ(flat->npcId, "Ada");
}

TEST_F(FlatControllerTest, AFlatUpgradeSwapsTheBackgroundOnceTheChangeHasPlayed) {
  FlatController& room = Make();
  ASSERT_TRUE(npcController.BuyGroupUpgrade("Ada", UpgradeType::Flat, characters[0].FlatUpgrades.upgrades[2]));
  EXPECT_TRUE(room.changeHouseEffect.active);
  EXPECT_EQ(room.changeHouseEffect.Current(1).AnimationName(), room.animationName);
  EXPECT_TRUE(room.Next.enabled);
  EXPECT_EQ(room.Next.sprite.path, "Art/Test/Ada_Room2.svg");
  EXPECT_EQ(room.Previous.sprite.path, "Art/Backgrounds/Main.svg");

  loop.Advance(FlatController::ChangeHouseDuration / 2);
  EXPECT_GT(room.Next.color.a, 0.3f);  // the new room shows through
  EXPECT_LT(room.Next.color.a, 0.7f);
  EXPECT_EQ(room.Previous.sprite.path, "Art/Backgrounds/Main.svg");

  // The halves add up to the full duration; two spare frames keep rounding from leaving it one
  // step short.
  loop.Advance(FlatController::ChangeHouseDuration / 2 + 2 * engine::kDefaultFrameStep);
  EXPECT_EQ(room.Previous.sprite.path, "Art/Test/Ada_Room2.svg");
  EXPECT_FALSE(room.Next.enabled);
  EXPECT_FALSE(room.changeHouseEffect.active);
}

TEST_F(FlatControllerTest, ASecondChangeDuringTheFirstEndsOnTheLatest) {
  FlatController& room = Make();
  bus.Publish(ChangeHouseMessage{engine::Sprite{"Art/Test/Ada_Room0.svg"}});
  loop.Advance(FlatController::ChangeHouseDuration / 2);
  // Restarts the change: after the next step the first would have run its full time, but this one
  // is just past halfway.
  bus.Publish(ChangeHouseMessage{engine::Sprite{"Art/Test/Ada_Room1.svg"}});
  loop.Advance(FlatController::ChangeHouseDuration / 2 + 2 * engine::kDefaultFrameStep);
  EXPECT_EQ(room.Previous.sprite.path, "Art/Backgrounds/Main.svg");  // the first change never completed
  // Now the second change has its full duration behind it, plus the two spare frames.
  loop.Advance(FlatController::ChangeHouseDuration / 2);
  EXPECT_EQ(room.Previous.sprite.path, "Art/Test/Ada_Room1.svg");
  EXPECT_FALSE(room.changeHouseEffect.active);
}

}  // namespace
