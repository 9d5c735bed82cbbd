// A reel's strip runs down and wraps round, and stops with the drawn symbol on the payline and
// every other symbol on a slot of its own.
#include "game/slots/ReelSlots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "engine/ui/Canvas.h"
#include "protocol/SlotTable.h"

namespace {

class ReelSlotsTest : public ::testing::Test {
 protected:
  engine::Canvas canvas{"Canvas", {240, 600}};
  ReelSlots reel{canvas, 200};
};

TEST_F(ReelSlotsTest, RunsDownOnlyWhileSpinningAndWrapsRound) {
  reel.Update(0.01);
  EXPECT_EQ(reel.PositionOf("Bucks"), ReelSlots::FirstCoordinateSlotInReel) << "moved while at rest";

  reel.spin = true;
  reel.Update(0.01);  // 15 units down
  EXPECT_FLOAT_EQ(reel.PositionOf("ManyBucks"), -15);
  EXPECT_FLOAT_EQ(reel.PositionOf("Bucks"), -115 + ReelSlots::HighCoordinateReel) << "not wrapped back up";
  const engine::Node& onScreen = *canvas.Find("ManyBucks");
  EXPECT_FLOAT_EQ(onScreen.anchoredPosition.y, 230) << "115 units below the payline, at 2 pixels a unit";
}

TEST_F(ReelSlotsTest, StopsOnTheDrawnSymbolWithTheOthersOnTheOtherSlots) {
  std::mt19937 random(3);
  for (const auto symbol : SlotSymbols) {
    reel.spin = true;
    reel.Update(0.123);
    reel.Align(symbol, random);
    EXPECT_FALSE(reel.spin);
    EXPECT_EQ(reel.PositionOf(symbol), ReelSlots::ThirdCoordinateSlotInReel);
    std::set<float> slots;
    for (const auto other : SlotSymbols) slots.insert(reel.PositionOf(other));
    EXPECT_EQ(slots, (std::set<float>{-100, 0, 100, 200, 300, 400})) << symbol;
  }
}

}  // namespace
