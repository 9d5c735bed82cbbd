// The wheel screen's progress panel: the counters and the event bar from the save, the counter
// rolls and the event bar's fill across its milestones, and its refreshes on the bus.
#include "game/wheel/RouletteProgress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/CoreMessages.h"
#include "tests/game/support/MessageTrace.h"
#include "tests/game/wheel/WheelFixture.h"

namespace {

class RouletteProgressTest : public WheelFixture {
 protected:
  RouletteProgressTest() { MakeAndOpen(); }

  RouletteProgress& panel() { return screen.rouletteProgress; }
  float Fill(const std::string& path) { return canvas.Find<engine::Image>("LuckyWheel//" + path)->fillAmount; }
  std::string RewardIcon() { return panel().eventRewardImage.sprite.path; }
};

TEST_F(RouletteProgressTest, ShowsTheWalletAndTheEventBarOfTheSavedMilestone) {
  resources.SetDollars(1234);
  resources.SetEnergy(45);
  resources.SetEventValue(12.5f);
  resources.SetMaxEventIndex(1);
  panel().UpdateTextValues();
  EXPECT_EQ(Text("dollarsText"), "1234");
  EXPECT_EQ(Text("crystalsText"), "20");
  EXPECT_EQ(Text("energyText"), "45/100");
  EXPECT_FLOAT_EQ(Fill("fillEnergyImage"), 0.45f);
  EXPECT_EQ(Text("eventCountText"), "12.5/40");
  EXPECT_FLOAT_EQ(Fill("fillEventImage"), 12.5f / 40);
  EXPECT_EQ(RewardIcon(), "Art/Icons/Energy.svg");
  EXPECT_EQ(Text("eventRewardCountText"), "20");
}

TEST_F(RouletteProgressTest, FillTextWritesTheCounterOfItsTypeOnly) {
  panel().FillText(ResourceType::Jackpot, 900.7f);
  EXPECT_EQ(Text("dollarsText"), "900") << "the jackpot is the money counter";
  panel().FillText(ResourceType::Crystals, 31);
  EXPECT_EQ(Text("crystalsText"), "31");
  panel().FillText(ResourceType::EventValue, 5);
  EXPECT_TRUE(log.Contains("not found text: EventValue"));
  EXPECT_EQ(Text("dollarsText"), "900");
  EXPECT_EQ(Text("crystalsText"), "31");
  EXPECT_EQ(Text("energyText"), "100/100");
}

TEST_F(RouletteProgressTest, ACounterRollsLinearlyOverTheDefaultDuration) {
  panel().ShowProgress(100, 200, ResourceType::Money);
  loop.Advance(0.25);
  EXPECT_NEAR(std::stoi(Text("dollarsText")), 150, 4);
  loop.Advance(0.3);
  EXPECT_EQ(Text("dollarsText"), "200");

  // The energy duration sets the pace, the default one the length: a slower pace is cut short.
  panel().energyLerpDuration = 1.0f;
  panel().ShowProgress(0, 100, ResourceType::Energy);
  loop.Advance(0.25);
  EXPECT_NEAR(std::stoi(Text("energyText")), 25, 3);
  loop.Advance(0.3);
  EXPECT_EQ(Text("energyText"), "100/100");
}

// The bar counts one point per eventLerpDuration; on each milestone reached it switches to the
// next milestone's reward and starts again from empty.
TEST_F(RouletteProgressTest, TheEventBarFillsThroughEveryMilestoneTheGrantReached) {
  std::vector<std::string> counts;
  std::vector<std::string> icons;
  const auto watch = [&] {
    if (counts.empty() || counts.back() != Text("eventCountText")) counts.push_back(Text("eventCountText"));
    if (icons.empty() || icons.back() != RewardIcon()) icons.push_back(RewardIcon());
  };
  panel().ShowEventProgress(100, 25, 0);
  watch();
  for (int frame = 0; frame < 60 * 20 && counts.back() != "5/30"; ++frame) {
    loop.Advance(1.0 / 60);
    watch();
  }
  EXPECT_TRUE(IsSubsequence(counts, {"26/30", "30/30", "1/40", "40/40", "1/50", "50/50", "1/30", "5/30"}))
      << ::testing::PrintToString(counts);
  EXPECT_EQ(counts.back(), "5/30");
  EXPECT_FLOAT_EQ(Fill("fillEventImage"), 5.0f / 30);
  EXPECT_EQ(icons, (std::vector<std::string>{"Art/Icons/Crystals.svg", "Art/Icons/Energy.svg", "Art/Icons/Money.svg",
                                             "Art/Icons/Crystals.svg"}));
  EXPECT_EQ(Text("eventRewardCountText"), "100");
}

TEST_F(RouletteProgressTest, TheEventBarCountsOnePointPerEventLerpDuration) {
  panel().eventLerpDuration = 0.5f;
  panel().ShowEventProgress(3, 0, 1);
  EXPECT_EQ(Text("eventCountText"), "1/40");
  loop.Advance(0.45);
  EXPECT_EQ(Text("eventCountText"), "1/40");
  loop.Advance(0.1);
  EXPECT_EQ(Text("eventCountText"), "2/40");
  loop.Advance(0.5);
  EXPECT_EQ(Text("eventCountText"), "3/40");
  EXPECT_FLOAT_EQ(Fill("fillEventImage"), 3.0f / 40);
}

// The event service empties the bar when a period starts; the panel, listening after it, shows that.
TEST_F(RouletteProgressTest, ANewEventPeriodShowsTheBarEmptiedAtItsFirstMilestone) {
  resources.SetEventValue(12);
  resources.SetMaxEventIndex(2);
  panel().UpdateTextValues();
  EXPECT_EQ(Text("eventCountText"), "12/50");
  bus.Publish(EventTimerUpdateRequest{});
  EXPECT_EQ(Text("eventCountText"), "0/30");
  EXPECT_EQ(Fill("fillEventImage"), 0);
  EXPECT_EQ(RewardIcon(), "Art/Icons/Crystals.svg");
}

TEST_F(RouletteProgressTest, EnergyBoughtElsewhereRefreshesTheCounters) {
  resources.SetEnergy(40);
  resources.SetCrystals(5);
  EXPECT_EQ(Text("energyText"), "100/100") << "the counters move only when told";
  bus.Publish(ShowResourcesCount{});
  EXPECT_EQ(Text("energyText"), "40/100");
  EXPECT_EQ(Text("crystalsText"), "5");
}

}  // namespace
