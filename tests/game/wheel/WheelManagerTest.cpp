// The wheel on its screen, through taps and presses on the canvas with the draws pinned: the bet
// steps, the cells' texts, the draw ranges, a spin's cost and prize, the event points and their
// milestones, auto-spin, and the ways a spin or a presentation ends without leaving the wheel
// blocked.
#include "game/wheel/WheelManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/wheel/WheelFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Adds nothing to WheelFixture. The screen isn't built by the fixture's constructor: each test
// calls MakeAndOpen itself, so the wallet, the rate table or the stored values can be changed
// first.
class WheelManagerTest : public WheelFixture {};

// One step of the bet button: the bet before it, the energy held, and the bet expected after it.
struct BetCase {
  int bet;
  int energy;
  int next;
};

class NextBetTest : public ::testing::TestWithParam<BetCase> {};

TEST_P(NextBetTest, StepsUpWhileTheEnergyCoversTheBiggerBets) {
  EXPECT_EQ(WheelManager::NextBet(GetParam().bet, GetParam().energy), GetParam().next);
}

// From 1 and 2 the bet steps up even with no energy. From 3 on the energy must cover ten times the
// next bet (50 for 5, 70 for 7, 100 for 10), and one point less sends the bet back to 1. 10 goes
// back to 1 whatever the energy. 4 is not one of the steps and comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Bets, NextBetTest,
                         ::testing::Values(BetCase{1, 0, 2}, BetCase{2, 0, 3}, BetCase{3, 49, 1}, BetCase{3, 50, 5},
                                           BetCase{5, 69, 1}, BetCase{5, 70, 7}, BetCase{7, 99, 1},
                                           BetCase{7, 100, 10}, BetCase{10, 500, 1}, BetCase{4, 100, 4}));

// The text expected for a cell's reward times the bet, so 500 at bet 3 is written as 1500.
struct CellTextCase {
  int value;
  int bet;
  const char* text;
};

class CellTextTest : public ::testing::TestWithParam<CellTextCase> {};

TEST_P(CellTextTest, WritesThousandsWithAKAndNoTrailingZeros) {
  EXPECT_EQ(WheelManager::GetBetCellTextValue(GetParam().value, GetParam().bet), GetParam().text);
}

// The K depends on the product, not on the reward alone: 200 x 5 = 1000 gives "1K", while 999 x 1
// stays in full. Decimals are kept only as far as needed: 700 x 3 = 2100 gives "2.1K", 1250 x 10 =
// 12500 gives "12.5K".
INSTANTIATE_TEST_SUITE_P(Texts, CellTextTest,
                         ::testing::Values(CellTextCase{500, 3, "1.5K"}, CellTextCase{1000, 1, "1K"},
                                           CellTextCase{250, 1, "250"}, CellTextCase{200, 5, "1K"},
                                           CellTextCase{999, 1, "999"}, CellTextCase{700, 3, "2.1K"},
                                           CellTextCase{1250, 10, "12.5K"}));

TEST_F(WheelManagerTest, TheBetButtonStepsTheBetAndTheCellsShowTheirPrizesAtIt) {
  MakeAndOpen();
  EXPECT_EQ(Text("betText"), "Bet 1");
  EXPECT_EQ(Text("wheelCell_0/cellText"), "100");
  EXPECT_EQ(Text("wheelCell_2/cellText"), "Energy");
  EXPECT_EQ(Text("wheelCell_3/cellText"), "Flirt");
  // Cell 4 has a reward of 50 in the table, but the text comes from rewardEventValue, which is 10.
  EXPECT_EQ(Text("wheelCell_4/cellText"), "10");  // the event points per bet unit
  EXPECT_EQ(Text("wheelCell_5/cellText"), "1K");
  EXPECT_EQ(Text("wheelCell_5/jackpotTittle"), "JACKPOT");
  EXPECT_EQ(Text("wheelCell_6/cellText"), "Chat");
  // Only the jackpot cell has a title; on a money cell the title node exists but its text is
  // empty.
  EXPECT_EQ(Text("wheelCell_0/jackpotTittle"), "");
  EXPECT_EQ(canvas.Find<engine::Image>("LuckyWheel//wheelCell_5/image")->sprite.path, "Art/Icons/Jackpot.svg");
  // The Flirt cell has no resource of its own to show and takes the EventValue icon.
  EXPECT_EQ(canvas.Find<engine::Image>("LuckyWheel//wheelCell_3/image")->sprite.path, "Art/Icons/EventValue.svg");

  // Two taps go 1 -> 2 -> 3. The third below reaches 5 because the fresh wallet's 100 energy is
  // over the 50 that this step asks for.
  TapBet();
  TapBet();
  EXPECT_EQ(Text("betText"), "Bet 3");
  EXPECT_EQ(Text("wheelCell_0/cellText"), "300");
  EXPECT_EQ(Text("wheelCell_5/cellText"), "3K");
  EXPECT_EQ(Text("wheelCell_7/cellText"), "750");
  TapBet();
  EXPECT_EQ(Text("betText"), "Bet 5");
  // 250 x 5 = 1250, the case in this table that needs two decimals.
  EXPECT_EQ(Text("wheelCell_7/cellText"), "1.25K");
}

// A rate table reduced to its weights, one pinned draw, and the angle that draw must select.
struct RangeCase {
  std::vector<int> weights;
  int draw;
  float degrees;  // of the entry drawn; 0 when none matches
};

class DrawRangeTest : public WheelFixture, public ::testing::WithParamInterface<RangeCase> {};

// Entries at 10, 20, 30... degrees take the draws 0..99 in table order, each as many as its weight.
TEST_P(DrawRangeTest, EachEntryTakesTheNextDrawsInTableOrder) {
  // The table is replaced before MakeAndOpen, so the screen is constructed with the test's entries
  // and never sees the eight cells of SmallWheel.
  settings.rouletteRateSettings.datas.clear();
  for (std::size_t i = 0; i < GetParam().weights.size(); ++i) {
    // Angles start at 10 and not at 0, so a result of 0 can only mean that no entry took the draw.
    settings.rouletteRateSettings.datas.push_back({.rewardType = RouletteRewardType::Money,
                                                   .degrees = 10.0f * static_cast<float>(i + 1),
                                                   .spawnRate = GetParam().weights[i],
                                                   .reward = 1});
  }
  MakeAndOpen();
  draws.push_back(GetParam().draw);
  // Asks for the angle directly, without a spin, which uses up exactly the one draw pinned above.
  EXPECT_EQ(wheel().GetRandowDegree(), GetParam().degrees);
}

// With weights 50, 30, 20 the entries take 0..49, 50..79 and 80..99, and the cases test both ends
// of each range. An off-by-one in the running sum would move 49, 50, 79 or 80 to a neighbour.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, DrawRangeTest,
    ::testing::Values(RangeCase{{50, 30, 20}, 0, 10}, RangeCase{{50, 30, 20}, 49, 10}, RangeCase{{50, 30, 20}, 50, 20},
                      RangeCase{{50, 30, 20}, 79, 20}, RangeCase{{50, 30, 20}, 80, 30},
                      RangeCase{{50, 30, 20}, 99, 30},
                      // A weight of 0 takes no draw.
                      RangeCase{{50, 0, 50}, 50, 30},
                      // A table under 100 leaves the last draws to no entry.
                      RangeCase{{50, 30}, 79, 20}, RangeCase{{50, 30}, 80, 0}, RangeCase{{50, 30}, 99, 0}));

// Follows one spin through its order of events: energy is paid at the start, the wallet is
// credited when the wheel stops, and the visible counter and the block change only once the
// presentation has ended.
TEST_F(WheelManagerTest, ASpinAtBetThreeCostsThreeEnergyAndPaysThePrizeTimesThree) {
  MakeAndOpen();
  TapBet();
  TapBet();
  draws.push_back(kMoney100);
  TapSpin();
  EXPECT_EQ(Energy(), 97) << "paid when the spin starts";
  EXPECT_EQ(Text("energyText"), "97/100");
  EXPECT_TRUE(wheel().IsStarted());
  EXPECT_TRUE(Blocked());
  EXPECT_EQ(Money(), 500) << "nothing won before the wheel stops";
  // The extra 0.1 s takes the loop past the last frame of the turn, so the prize has been awarded
  // when the checks run.
  loop.Advance(WheelManager::TurnTime + 0.1);

  EXPECT_FALSE(wheel().IsStarted());
  // 500 + 100 x 3. The wallet already holds the money here although the text below still shows
  // 500, so code that needs the true balance must not read it from the counter.
  EXPECT_EQ(Money(), 800);
  EXPECT_THAT(presentation.lines, ElementsAre("Money 300"));
  // The count of awarded entries is stored. It is absent on a fresh save, so the first award makes
  // it 1.
  EXPECT_EQ(StoredInt("_roulette_index_"), 1);
  EXPECT_TRUE(Blocked()) << "blocked while the prize is presented";
  EXPECT_EQ(Text("dollarsText"), "500") << "the counter waits for the prize to arrive";
  // End runs the prize's action first and then publishes the ended message. Both the counter's new
  // value and the lifted block are checked only after it.
  presentation.End();
  loop.Advance(0.6);  // the counter's roll
  EXPECT_EQ(Text("dollarsText"), "800");
  EXPECT_FALSE(Blocked());

  ASSERT_EQ(Analytics(AnalyticEventType::RouletteStart).size(), 1u);
  EXPECT_EQ(Analytics(AnalyticEventType::RouletteStart)[0].multiplier, 3);
  const auto ends = Analytics(AnalyticEventType::RouletteEnd);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].reward_type, ResourceType::Money);
  EXPECT_EQ(ends[0].reward_amount, 100) << "the cell's own reward, not times the bet";
  EXPECT_EQ(ends[0].multiplier, 3);
  EXPECT_EQ(ends[0].run_in_row, 1);
}

// A draw, the lines the presentation must have heard, and the wallet afterwards. The fixture
// starts it at 500 money, 20 crystals and 100 energy.
struct PrizeCase {
  const char* name;
  int draw;
  std::vector<std::string> presented;
  int money;
  int crystals;
  int energy;  // after paying 1 for the spin
};

class PrizeTest : public WheelFixture, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(PrizeTest, EachCellPaysItsPrizeIntoTheWalletAndPresentsIt) {
  MakeAndOpen();
  SpinOnce(GetParam().draw);
  EXPECT_EQ(presentation.lines, GetParam().presented);
  EXPECT_EQ(Money(), GetParam().money);
  EXPECT_EQ(Crystals(), GetParam().crystals);
  EXPECT_EQ(Energy(), GetParam().energy);
}

// Energy ends at 100 - 1 + 10 = 109, over the maximum of 100 in the game settings. The event cell
// lists only its money because the test never ends that presentation, so the points prize is still
// waiting in the queue.
INSTANTIATE_TEST_SUITE_P(
    Cells, PrizeTest,
    ::testing::Values(PrizeCase{"Money", kMoney100, {"Money 100"}, 600, 20, 99},
                      PrizeCase{"Crystals", kCrystals5, {"Crystals 5"}, 500, 25, 99},
                      // Energy won is not capped.
                      PrizeCase{"Energy", kEnergy10, {"Energy 10"}, 500, 20, 109},
                      PrizeCase{"Jackpot", kJackpot, {"Jackpot 1000"}, 1500, 20, 99},
                      PrizeCase{"EventValue", kEvent, {"Money 50"}, 550, 20, 99}),
    [](const auto& info) { return std::string(info.param.name); });

// A turn to an angle rests at minus ten full circles minus that angle: for 45 degrees, -(3600 +
// 45) = -3645. The negative sign brings the cell back to the top.
TEST_F(WheelManagerTest, TheCellDrawnComesToRestUnderThePointerAfterAnEasedFourSecondTurn) {
  MakeAndOpen();
  draws.push_back(kCrystals5);  // the cell at 45 degrees
  TapSpin();
  loop.Advance(2.0);
  // Half way in time is half way round: the smoother step is symmetric.
  EXPECT_NEAR(wheel().ZRotation(), -3645.0f / 2, 20);
  // Now 3.9 s into the turn, so the wheel must be within 5 degrees of its rest but not on it. The
  // 0.2 s further below goes past the fourth second.
  loop.Advance(1.9);
  EXPECT_TRUE(wheel().IsStarted());
  EXPECT_GT(wheel().ZRotation(), -3645.0f) << "still short of the cell";
  EXPECT_LT(wheel().ZRotation(), -3640.0f) << "and slowing down to it";
  loop.Advance(0.2);
  EXPECT_FALSE(wheel().IsStarted());
  // Compared exactly: the turn must finish on the target itself and not on the last eased value
  // near it, or small errors would stay in the rest angle.
  EXPECT_EQ(wheel().ZRotation(), -3645.0f);
  // Cell 1 stands at the top of the wheel, under the pointer.
  const engine::Vec2 wheelCentre = Centre(wheel().wheel);
  const engine::Vec2 icon = Centre(*canvas.Find("LuckyWheel//wheelCell_1/image"));
  EXPECT_NEAR(icon.x, wheelCentre.x, 0.5);
  // Screen y grows downwards, so a smaller y than the wheel's centre means above it.
  EXPECT_LT(icon.y, wheelCentre.y);
  // The cell's 45 degrees and the wheel's -3645 add up to -3600, a whole number of circles, so the
  // sector stands upright.
  EXPECT_EQ(std::fmod(canvas.Find<engine::Image>("LuckyWheel//wheelCell_1/sector")->rotation, 360.0f), 0.0f);

  // The next turn starts where this one rested.
  presentation.End();
  draws.push_back(kMoney100);
  TapSpin();
  loop.Advance(WheelManager::TurnTime + 0.1);
  // The rest angle does not add up over spins. Cell 0 again rests at -3600, even though the wheel
  // stood at -3645 before this turn.
  EXPECT_EQ(wheel().ZRotation(), -3600.0f);
  EXPECT_THAT(presentation.lines, ElementsAre("Crystals 5", "Money 100"));
}

// The event bar before the spin (points and index of the next milestone, counted from 0), the
// number of bet taps, then everything expected once all presentations have ended.
struct MilestoneCase {
  const char* name;
  float eventValue;
  int milestone;
  int betTaps;  // from bet 1
  std::vector<std::string> presented;
  float eventValueAfter;
  int milestoneAfter;
  int crystals, energy, money;
};

class MilestoneTest : public WheelFixture, public ::testing::WithParamInterface<MilestoneCase> {};

// An event cell pays money x bet and 10 points x bet; each milestone the points reach pays its
// reward and the bar starts over at the next one with what is left over.
TEST_P(MilestoneTest, EventPointsCrossTheirMilestonesAndEachRewardIsPresentedInTurn) {
  const MilestoneCase& c = GetParam();
  // Points and milestone are set before the screen is made, as if they came from an earlier
  // session.
  resources.SetEventValue(c.eventValue);
  resources.SetMaxEventIndex(c.milestone);
  MakeAndOpen();
  for (int i = 0; i < c.betTaps; ++i) TapBet();
  // Read back from the wheel, so the multiplier check below uses the bet actually reached and not
  // a second copy of the step table.
  const int bet = wheel().playerBet;
  SpinOnce(kEvent);
  // Ending one presentation may start the next queued one, so they are ended in a loop with a
  // frame between them until none is running.
  EndAllPresentations();

  EXPECT_EQ(presentation.lines, c.presented);
  EXPECT_EQ(resources.EventValue(), c.eventValueAfter);
  EXPECT_EQ(resources.MaxEventIndex(), c.milestoneAfter);
  EXPECT_EQ(Crystals(), c.crystals);
  EXPECT_EQ(Energy(), c.energy);
  EXPECT_EQ(Money(), c.money);
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(StoredInt("_roulette_index_"), 1) << "one entry awarded, however many milestones";

  const auto ends = Analytics(AnalyticEventType::RouletteEnd);
  // An event cell reports two ends, first the cell's money and then the points, while a cell that
  // pays a single prize reports one.
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[1].reward_type, ResourceType::EventValue);
  EXPECT_EQ(ends[1].reward_amount, 10) << "the points per bet unit";
  EXPECT_EQ(ends[1].multiplier, bet);
}

// OneMilestone: 25 + 10 x 3 = 55, less 30 leaves 25, short of the next milestone's 40.
// AllThreeAndRoundAgain: five taps go 2, 3, 5, 7, 10, and 25 + 100 = 125 less 30, 40 and 50 leaves
// 5, with the index back at 0. Its energy is 100 - 10 + 20 = 110 and its money 500 + 500 from the
// cell + 500 from the milestone. NoneReached starts at milestone 1, so its 10 points are measured
// against 40.
INSTANTIATE_TEST_SUITE_P(
    Grants, MilestoneTest,
    ::testing::Values(
        // The worked example: 25 points and 30 more at bet 3 reach the 30-point milestone.
        MilestoneCase{"OneMilestone", 25, 0, 2, {"Money 150", "EventValue 30", "Crystals 100"}, 25, 1, 120, 97, 650},
        MilestoneCase{"ExactlyReached", 20, 0, 0, {"Money 50", "EventValue 10", "Crystals 100"}, 0, 1, 120, 99, 550},
        MilestoneCase{"NoneReached", 0, 1, 0, {"Money 50", "EventValue 10"}, 10, 1, 20, 99, 550},
        // 100 points at bet 10 from 25: all three milestones, then round to the first again.
        MilestoneCase{"AllThreeAndRoundAgain",
                      25,
                      0,
                      5,
                      {"Money 500", "EventValue 100", "Crystals 100", "Energy 20", "Money 500"},
                      5,
                      0,
                      120,
                      110,
                      1500},
        // A stored milestone past the table's end counts as the first.
        MilestoneCase{"StoredMilestoneOutsideTheTable", 25, 7, 2, {"Money 150", "EventValue 30", "Crystals 100"},
                      25, 1, 120, 97, 650}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WheelManagerTest, EachMilestoneRewardIsReportedWithItsRoundAndTheEventCycle) {
  resources.SetEventValue(25);
  MakeAndOpen();
  for (int i = 0; i < 5; ++i) TapBet();  // bet 10: 100 points cross all three milestones
  SpinOnce(kEvent);
  // No presentation has been ended yet, but all three events are there: milestones are granted and
  // reported when the turn ends, not when their prizes are shown.
  const auto events = Analytics(AnalyticEventType::RouletteEvent);
  ASSERT_EQ(events.size(), 3u);
  const std::vector<ResourceType> types{ResourceType::Crystals, ResourceType::Energy, ResourceType::Money};
  const std::vector<int> amounts{100, 20, 500};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(events[i].event_id, 1);
    // The round counts milestones from 1, while the stored index counts from 0. The third reward
    // still belongs to cycle 1, although paying it takes the bar back to the first milestone.
    EXPECT_EQ(events[i].event_round, i + 1);
    EXPECT_EQ(events[i].event_cycle, 1);
    EXPECT_EQ(events[i].reward_type, types[i]);
    EXPECT_EQ(events[i].reward_amount, amounts[i]) << "not times the bet";
  }
}

// The two gestures share one button, so a press alone can't decide anything: a lift before one
// second spins once, and reaching the second starts auto-spin without waiting for the lift.
TEST_F(WheelManagerTest, AShortTapSpinsOnceOnReleaseAndAHoldOfASecondStartsAutoSpin) {
  MakeAndOpen();
  // One draw for the tap, one for the spin the hold starts, and one for the spin that follows by
  // itself.
  draws = {kMoney100, kMoney100, kMoney100};
  PressSpin();
  EXPECT_FALSE(wheel().IsStarted()) << "nothing on the press itself";
  loop.Advance(0.5);
  ReleaseSpin();
  EXPECT_TRUE(wheel().IsStarted());
  EXPECT_FALSE(wheel().isQueueSpining);
  loop.Advance(WheelManager::TurnTime + 0.1);
  presentation.End();
  EXPECT_FALSE(wheel().IsStarted()) << "a tap is one spin";

  PressSpin();
  loop.Advance(0.9);
  EXPECT_FALSE(wheel().IsStarted());
  // The hold is now 1.1 s long and the finger is still down.
  loop.Advance(0.2);
  EXPECT_TRUE(wheel().IsStarted()) << "the hold's second reached starts auto-spin at once";
  EXPECT_TRUE(wheel().isQueueSpining);
  EXPECT_EQ(Text("TurnButton/label"), "Stop");
  EXPECT_EQ(wheel().turnButtonImage.color, wheel().pressedColor);
  ReleaseSpin();
  // 100 less the tap's spin and the hold's spin.
  EXPECT_EQ(Energy(), 98) << "the release spins no second time";
  loop.Advance(WheelManager::TurnTime + 0.1);
  presentation.End();
  EXPECT_TRUE(wheel().IsStarted()) << "auto-spin goes on after the presentation";
  EXPECT_EQ(Energy(), 97);
}

// Three energy at bet 1 pay for exactly three spins, and the draws avoid the energy cell, which
// would lengthen the run.
TEST_F(WheelManagerTest, AutoSpinRunsUntilTheEnergyIsShortAndThenAsksForTheNotEnoughEnergyScreen) {
  userData.Resources.Set(ResourceType::Energy, false, 3);
  MakeAndOpen();
  draws = {kMoney100, kMoney250, kCrystals5};
  PressSpin();
  loop.Advance(1.1);
  ReleaseSpin();
  // Each round finishes a turn and ends its prize, which is what starts the next spin. After the
  // third, the energy is 0, so that attempt opens the other screen and must also clear auto-spin,
  // the block and the "Stop" label.
  for (int spin = 0; spin < 3; ++spin) {
    loop.Advance(WheelManager::TurnTime + 0.1);
    presentation.End();
  }
  EXPECT_EQ(Energy(), 0);
  EXPECT_THAT(presentation.lines, ElementsAre("Money 100", "Money 250", "Crystals 5"));
  EXPECT_EQ(NotEnoughEnergyOpened(), 1);
  EXPECT_FALSE(wheel().isQueueSpining);
  EXPECT_FALSE(wheel().IsStarted());
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(Text("TurnButton/label"), "Spin");
  EXPECT_EQ(Analytics(AnalyticEventType::RouletteStart).size(), 3u);
}

// Bets up to 3 ask for no energy, so the player can stand at bet 3 with only 2. The check at the
// spin must then refuse without taking anything, blocking the screen or reporting a start.
TEST_F(WheelManagerTest, TooLittleEnergyForTheBetSpinsNothing) {
  userData.Resources.Set(ResourceType::Energy, false, 2);
  MakeAndOpen();
  TapBet();
  TapBet();
  TapSpin();
  EXPECT_FALSE(wheel().IsStarted());
  EXPECT_EQ(Energy(), 2);
  EXPECT_EQ(NotEnoughEnergyOpened(), 1);
  EXPECT_FALSE(Blocked());
  EXPECT_THAT(Analytics(AnalyticEventType::RouletteStart), IsEmpty());
}

TEST_F(WheelManagerTest, AJackpotEndsAutoSpinBeforeItIsPresented) {
  MakeAndOpen();
  // Only two draws are pinned, so a spin after the jackpot would also fail in the fixture's random
  // source.
  draws = {kMoney100, kJackpot};
  // Starts as true, so the test fails too if no jackpot message arrives.
  bool autoSpinWhenPresented = true;
  // Reads the flag inside the message itself. Checking after the turn could not tell whether
  // auto-spin ended before or after the prize was presented.
  const engine::Subscription watch = bus.Subscribe<RouletteRewardMessage>([&](const RouletteRewardMessage& m) {
    if (m.resourceType == ResourceType::Jackpot) autoSpinWhenPresented = wheel().isQueueSpining;
  });
  PressSpin();
  loop.Advance(1.1);
  ReleaseSpin();
  loop.Advance(WheelManager::TurnTime + 0.1);
  presentation.End();
  loop.Advance(WheelManager::TurnTime + 0.1);
  EXPECT_THAT(presentation.lines, ElementsAre("Money 100", "Jackpot 1000"));
  EXPECT_FALSE(autoSpinWhenPresented);
  presentation.End();
  EXPECT_FALSE(wheel().IsStarted()) << "no spin after the jackpot";
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(Text("TurnButton/label"), "Spin");
}

TEST_F(WheelManagerTest, TheBetStaysWhileTheWheelTurns) {
  MakeAndOpen();
  draws.push_back(kMoney100);
  TapSpin();
  wheel().OnBetButtonClick();  // the block keeps taps off; the button would not change it either
  EXPECT_EQ(wheel().playerBet, 1);
}

// The run restarts when the screen is shown again, but the stored count of awards goes on to 3.
// The two must not share a counter.
TEST_F(WheelManagerTest, TheRunOfSpinsCountsFromTheScreensLatestShow) {
  MakeAndOpen();
  SpinOnce(kMoney100);
  presentation.End();
  SpinOnce(kMoney100);
  presentation.End();
  // Hiding and showing go through the same message the hub uses, so the reset is tested as the
  // game triggers it.
  bus.Publish(ChangeScreenMessage{ScreenId::LuckyWheel, false});
  bus.Publish(ChangeScreenMessage{ScreenId::LuckyWheel, true});
  SpinOnce(kMoney100);
  const auto ends = Analytics(AnalyticEventType::RouletteEnd);
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_EQ(ends[0].run_in_row, 1);
  EXPECT_EQ(ends[1].run_in_row, 2);
  EXPECT_EQ(ends[2].run_in_row, 1);
  EXPECT_EQ(StoredInt("_roulette_index_"), 3);
}

// --- The ways a turn or a presentation could leave the wheel waiting for nothing. ---

struct NothingWonCase {
  const char* name;
  int draw;
  bool noCellAtTheTop;  // moves cell 0 off 0 degrees, so a draw of no entry wins nothing
};

// Makes the screen in SetUp because the rate table has to be changed before MakeAndOpen. Tests of
// this suite must not open it again.
class NothingWonTest : public WheelFixture, public ::testing::WithParamInterface<NothingWonCase> {
 protected:
  void SetUp() override {
    // A draw that matches no entry gives angle 0, where cell 0 would normally win. With cell 0 at
    // 10 degrees nothing stands there, and with cell 7's weight at 0 the others add up to 85, so
    // draw 99 falls past the table.
    if (GetParam().noCellAtTheTop) {
      settings.rouletteRateSettings.datas[0].degrees = 10;
      settings.rouletteRateSettings.datas[7].spawnRate = 0;  // draws 85..99 select no entry
    }
    MakeAndOpen();
  }
};

// With no prize there is no presentation, hence no ended message to lift the block; the end of the
// turn has to do it. The energy stays paid, its text is still brought up to date, and no award is
// counted.
TEST_P(NothingWonTest, ATurnThatWinsNothingUnblocksTheWheel) {
  SpinOnce(GetParam().draw);
  EXPECT_FALSE(wheel().IsStarted());
  EXPECT_THAT(presentation.lines, IsEmpty());
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(Energy(), 99);
  EXPECT_EQ(StoredInt("_roulette_index_"), 0);
  EXPECT_EQ(Text("energyText"), "99/100");
}

TEST_P(NothingWonTest, ATurnThatWinsNothingLetsAutoSpinGoOn) {
  draws = {GetParam().draw, kMoney100};
  PressSpin();
  loop.Advance(1.1);
  ReleaseSpin();
  // No presentation is ended here: the next spin must start from the end of the turn itself. The
  // prize of that second spin is then held, so two draws are enough.
  loop.Advance(WheelManager::TurnTime + 0.1);
  EXPECT_TRUE(wheel().IsStarted()) << "the next spin of the run";
  EXPECT_EQ(Energy(), 98);
  loop.Advance(WheelManager::TurnTime + 0.1);
  EXPECT_THAT(presentation.lines, ElementsAre("Money 100"));
}

INSTANTIATE_TEST_SUITE_P(Turns, NothingWonTest,
                         ::testing::Values(NothingWonCase{"Flirt", kFlirt, false},
                                           NothingWonCase{"Dialoge", kDialoge, false},
                                           NothingWonCase{"NoEntryDrawn", 99, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// When a presentation ends, the queue is searched for the next prize that can be shown. Stopping
// at one that can't would leave the wheel blocked, since no ended message would ever come for it.
TEST_F(WheelManagerTest, AQueuedPrizeThatCannotBePresentedIsSkippedForTheNext) {
  MakeAndOpen();
  SpinOnce(kMoney100);
  // Queued while the money is still presented, so it is first looked at when that presentation
  // ends.
  rewardProvider.Enqueue({.rewardCount = 7, .resourceType = ResourceType::Default});
  presentation.End();
  EXPECT_FALSE(Blocked()) << "nothing left to present";
  EXPECT_EQ(rewardProvider.GetRewardQueueCount(), 0);

  SpinOnce(kMoney100);
  // A queued Jackpot is skipped as well, although a jackpot won by a spin is presented. The
  // Crystals behind it must still get their turn.
  rewardProvider.Enqueue({.rewardCount = 7, .resourceType = ResourceType::Jackpot});
  rewardProvider.Enqueue({.rewardCount = 3, .previousResourceCount = 20, .resourceType = ResourceType::Crystals});
  presentation.End();
  EXPECT_THAT(presentation.lines, ElementsAre("Money 100", "Money 100", "Crystals 3"));
  // The block stays because the crystals are now being presented; it goes only with their end.
  EXPECT_TRUE(Blocked());
  presentation.End();
  EXPECT_FALSE(Blocked());
}

// Waiting prizes must not use up the tap: when none of them can be shown, the queue is emptied and
// the spin goes ahead. The value 42 is not a named ResourceType, so the lookup must cope with
// unknown values.
TEST_F(WheelManagerTest, ASpinAskedForWithOnlyAnUnpresentableQueuedPrizeSpins) {
  MakeAndOpen();
  rewardProvider.Enqueue({.rewardCount = 7, .resourceType = static_cast<ResourceType>(42)});
  draws.push_back(kMoney100);
  TapSpin();
  EXPECT_TRUE(wheel().IsStarted());
  EXPECT_EQ(rewardProvider.GetRewardQueueCount(), 0);
}

struct TapWhilePresentedCase {
  const char* name;
  int draw;
  int queuedAfterTheTurn;  // prizes still waiting behind the one presented
};

class TapWhilePresentedTest : public WheelFixture, public ::testing::WithParamInterface<TapWhilePresentedCase> {};

// Run with an empty queue and with a prize waiting, because a tap could go wrong in two ways:
// starting a spin, or taking the queued prize out before the current one has ended.
TEST_P(TapWhilePresentedTest, StartsNoSecondSpinOrPresentation) {
  MakeAndOpen();
  SpinOnce(GetParam().draw);
  ASSERT_EQ(presentation.lines.size(), 1u);
  ASSERT_EQ(rewardProvider.GetRewardQueueCount(), GetParam().queuedAfterTheTurn);
  const int energy = Energy();
  // Pinned so that a spin started by mistake shows in the energy and the turn state checked below,
  // not just as a missing draw.
  draws.push_back(kMoney100);
  TapSpin();
  EXPECT_FALSE(wheel().IsStarted());
  EXPECT_EQ(Energy(), energy);
  EXPECT_EQ(presentation.lines.size(), 1u);
  EXPECT_EQ(rewardProvider.GetRewardQueueCount(), GetParam().queuedAfterTheTurn);
  EndAllPresentations();
  EXPECT_FALSE(wheel().IsStarted()) << "the tap is not kept for later";
  EXPECT_FALSE(Blocked());
}

// The event cell presents its money first and leaves the points in the queue. 10 points from an
// empty bar are short of the 30-point milestone, so exactly one prize waits.
INSTANTIATE_TEST_SUITE_P(Prizes, TapWhilePresentedTest,
                         ::testing::Values(TapWhilePresentedCase{"NothingQueued", kMoney100, 0},
                                           TapWhilePresentedCase{"EventPointsQueued", kEvent, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the press alone ends auto-spin, and its release must not count as a tap for a new spin. One
// spin was paid, hence 99 energy, and the second draw stays unused.
TEST_F(WheelManagerTest, APressWhileAPrizeIsPresentedEndsAutoSpin) {
  MakeAndOpen();
  draws = {kMoney100, kMoney100};
  PressSpin();
  loop.Advance(1.1);
  ReleaseSpin();
  loop.Advance(WheelManager::TurnTime + 0.1);
  ASSERT_TRUE(presentation.Running());
  PressSpin();
  EXPECT_FALSE(wheel().isQueueSpining);
  EXPECT_EQ(Text("TurnButton/label"), "Spin");
  ReleaseSpin();
  presentation.End();
  EXPECT_FALSE(wheel().IsStarted());
  EXPECT_FALSE(Blocked());
  EXPECT_EQ(Energy(), 99);
}

// Stopping auto-spin does not cut the turn short: the spin is paid for, so it runs to its end and
// presents its prize.
TEST_F(WheelManagerTest, APressWhileTheWheelTurnsEndsAutoSpinAfterThisTurn) {
  MakeAndOpen();
  draws = {kMoney100, kMoney100};
  PressSpin();
  loop.Advance(1.1);
  ReleaseSpin();
  loop.Advance(1);
  PressSpin();
  ReleaseSpin();
  EXPECT_FALSE(wheel().isQueueSpining);
  EXPECT_TRUE(wheel().IsStarted()) << "the turn under way goes on";
  // The turn began at the first second of the hold and is about 1.1 s old here, so one more
  // TurnTime is enough to finish it.
  loop.Advance(WheelManager::TurnTime);
  presentation.End();
  EXPECT_FALSE(wheel().IsStarted());
  EXPECT_EQ(Energy(), 99);
}

// A presentation that ends inside its own message (nothing to show) must not let the next spin
// start before the turn's other prizes are queued and presented.
TEST_F(WheelManagerTest, PresentationsEndingAtOnceKeepThePrizesInOrderBeforeTheNextSpin) {
  MakeAndOpen();
  std::vector<std::string> order;
  // Publishes the end from inside the handler, so the wheel hears it before its own call that
  // presented the prize has returned. The fixture's Presentation still collects the messages but
  // is never ended here.
  const engine::Subscription instant = bus.Subscribe<RouletteRewardMessage>([&](const RouletteRewardMessage& m) {
    // The suffix marks a prize presented after the wheel has started turning again, so the plain
    // names expected below also prove that none was.
    order.push_back(std::string(ToString(m.resourceType)) + (wheel().IsStarted() ? " while turning" : ""));
    bus.Publish(EndedRouletteAnimationRewardMessage{});
  });
  // With 25 points, bet 3 adds 30 and crosses the 30-point milestone, which gives the turn three
  // prizes: money, points and crystals.
  resources.SetEventValue(25);
  TapBet();
  TapBet();
  draws = {kEvent, kMoney100};
  PressSpin();
  loop.Advance(1.1);
  ReleaseSpin();
  loop.Advance(WheelManager::TurnTime + 0.1);
  EXPECT_THAT(order, ElementsAre("Money", "EventValue", "Crystals"));
  EXPECT_TRUE(wheel().IsStarted()) << "the next spin, once all three were presented";
}

// The -5 is treated as 0, so one award stores 1 and not -4, and the bad value is written to the
// log.
TEST_F(WheelManagerTest, AStoredAwardCountBelowZeroIsCountedAsAbsent) {
  UserStaticStorage::Current()->intValues["_roulette_index_"] = -5;
  MakeAndOpen();
  SpinOnce(kMoney100);
  EXPECT_EQ(StoredInt("_roulette_index_"), 1);
  EXPECT_TRUE(log.Contains("roulette_index -5"));
}

// A seed repeats the wheel's draws, so a simulated player or a bug report plays the same spins again.
TEST_F(WheelManagerTest, ASeedRepeatsItsDraws) {
  MakeAndOpen();
  const auto angles = [&](std::uint32_t seed) {
    // Seeding takes the place of the fixture's pinned draws; that source would fail here, as
    // nothing is in its queue.
    wheel().Seed(seed);
    std::vector<float> drawn;
    for (int i = 0; i < 30; ++i) drawn.push_back(wheel().GetRandowDegree());
    return drawn;
  };
  // Seeding again must start the sequence over, not continue it. Thirty draws make it very
  // unlikely that two different seeds give the same angles by chance.
  const std::vector<float> first = angles(42);
  EXPECT_EQ(angles(42), first);
  EXPECT_NE(angles(43), first);
}

}  // namespace
