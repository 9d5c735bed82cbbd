// The slot machine on its own: what each combination pays at each bet, the jackpot bar, the bet
// steps, the energy it gives back, and the spins it refuses.
#include "game/slots/SlotMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "engine/log/Log.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/core/UserData.h"
#include "game/screens/LocalizationProvider.h"
#include "game/slots/BetHandler.h"
#include "game/startup/ProcessState.h"

namespace {

using Reels = std::array<std::string, 3>;

// Three stops at most 2 s apart take up to 6 s, which leaves a second to spare.
constexpr double SpinTime = 7;  // three reels, at most 2 s apart, and the frames around them

// BetHandler needs a SceneLoader to be built. This one does nothing, and its routine finishes at
// once through co_return.
struct NoScenes : SceneLoader {
  engine::Routine LoadSceneAsync(std::string) override { co_return; }
  void UnloadScene(const std::string&) override {}
};

class SlotMachineTest : public ::testing::Test {
 protected:
  SlotMachineTest() {
    LocalizationProvider::SetLocalizationFiles(
        LocalizationProvider::ReadLocalizationFiles(std::filesystem::path(HEARTLINE_CONTENT_DIR) / "Localization"));
    LocalizationProvider::ParseLocalizations();
    machine.Construct(resources);
    // A full 20 energy and no dollars, so the expected totals can be written as 20 minus the bets
    // plus the win, and as the win alone.
    resources.SetEnergy(20);
    resources.SetDollars(0);
    machine.Start();
  }

  // Every draw lands on `combination`.
  void Always(const Reels& combination) {
    // Builds a table with a single entry at spawnRate 100, so the random draw has nothing else to
    // choose. Calling it again between spins replaces the table for the next one.
    table = ParseSlotTable(R"({"parameters": [{"combinations": [")" + combination[0] + R"(", ")" +
                           combination[1] + R"(", ")" + combination[2] + R"("], "spawnRate": 100}]})");
  }
  // Sets the bet directly instead of stepping to it, so bets the button does not offer, such as 4,
  // can be tried too. On return the reels have stopped and the win is waiting, unclaimed.
  void SpinAtBet(int bet) {
    machine.playerBet = bet;
    machine.OnSpinButtonClick();
    loop.Advance(SpinTime);
  }
  engine::Text& AddText(const char* name) { return canvas.AddChild<engine::Text>(name); }
  engine::Image& AddImage(const char* name) { return canvas.AddChild<engine::Image>(name); }
  std::unique_ptr<ReelSlots> AddReel(const char* name) { return std::make_unique<ReelSlots>(canvas.AddChild(name), 200); }

  ProcessState process;
  engine::Bus bus;
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  UserData userData{bus, ResourcesSettings{}};
  ResourceManager resources{userData, bus};
  engine::Canvas canvas{"Canvas", {1080, 1920}};
  // The arguments are matched by position and many share a type, so two swapped texts would still
  // compile. The nodes belong to the canvas, which therefore has to be declared first.
  SlotMachineView view{AddText("creditsText"), AddText("crystalsText"), AddText("energyText"), AddImage("energyBar"),
                       AddText("timerText"), AddText("betText"), AddText("multiplierText"), AddText("jackpotLabel"),
                       AddText("jackpotElementsText"), AddImage("jackpotBar"), AddText("resultText"),
                       canvas.AddChild<engine::Button>("spinButton"), canvas.AddChild("winPanel"), AddImage("winImage"),
                       AddText("winAmountText"), canvas.AddChild<engine::Button>("claimButton"),
                       canvas.AddChild<engine::ParticleEffect>("moneyParticles"),
                       canvas.AddChild<engine::ParticleEffect>("energyParticles"),
                       canvas.AddChild<engine::ParticleEffect>("jackpotParticles")};
  // The machine receives raw pointers to these reels, so they must outlive it.
  std::array<std::unique_ptr<ReelSlots>, 3> reels{AddReel("Reel1"), AddReel("Reel2"), AddReel("Reel3")};
  // Empty until Always is called, which is the state of a game that has no table yet.
  std::optional<SaveData> table;
  // The fixed seed makes every run draw the same sequence.
  std::mt19937 random{11};
  // Last member, so all it refers to is built before it and destroyed after it. The lambda returns
  // the optional by reference, which lets the machine see a table set later.
  SlotMachine machine{bus, loop, view, {reels[0].get(), reels[1].get(), reels[2].get()},
                      [this]() -> const auto& { return table; }, random};
};

struct Payout {
  // Becomes part of the test's name, so it must be unique within the suite and consist of letters,
  // digits and underscores.
  const char* name;
  Reels reels;
  int bet;
  int money;             // waiting in the win panel
  int energy;            // waiting in the win panel
  int jackpotElements;   // on the bar afterwards
};

class SlotPayoutTest : public SlotMachineTest, public ::testing::WithParamInterface<Payout> {};

TEST_P(SlotPayoutTest, WaitsInTheWinPanelUntilClaimed) {
  const Payout& c = GetParam();
  Always(c.reels);
  SpinAtBet(c.bet);
  EXPECT_EQ(machine.winPlayerMoney, c.money);
  EXPECT_EQ(machine.winPlayerEnergy, c.energy);
  EXPECT_EQ(machine.winJackpotElements, c.jackpotElements);
  // Jackpot elements alone do not open the panel: three jackpots at bet 1 add 3 to the bar and
  // leave nothing to claim.
  EXPECT_EQ(view.winPanel.active, c.money > 0 || c.energy > 0);
  EXPECT_EQ(view.resultText.text, c.reels[0] + " - " + c.reels[1] + " - " + c.reels[2]);
  EXPECT_EQ(resources.Energy(), 20 - c.bet) << "the spin costs the bet";

  machine.ClaimReward();
  EXPECT_EQ(resources.Dollars(), c.money);
  // Claimed energy may go past 20: three Energy at bet 2 gives 20 - 2 + 10 = 28.
  EXPECT_EQ(resources.Energy(), 20 - c.bet + c.energy);
  EXPECT_FALSE(view.winPanel.active);
  // The dollars are credited at the claim, but the text counts up to them and needs this time to
  // arrive.
  loop.Advance(SlotMachine::CountUpDuration + 0.1);
  EXPECT_EQ(view.creditsText.text, std::to_string(c.money)) << "the count-up ends on the amount held";
}

// Wins scale with the bet: two ManyBucks and a Robbery pay 200, so 1400 at bet 7. Three jackpots
// add 3 elements per bet; at bet 4 that makes 12, which pays 25000 * 4 and leaves 2. A pair of
// Jackpot, Robbery or Disguise pays nothing.
INSTANTIATE_TEST_SUITE_P(
    Combinations, SlotPayoutTest,
    ::testing::Values(Payout{"BucksBucksJackpot", {"Bucks", "Bucks", "Jackpot"}, 1, 100, 0, 0},
                      Payout{"BucksBucksJackpotAt5", {"Bucks", "Bucks", "Jackpot"}, 5, 500, 0, 0},
                      Payout{"ThreeBucks", {"Bucks", "Bucks", "Bucks"}, 1, 300, 0, 0},
                      Payout{"ThreeBucksAt3", {"Bucks", "Bucks", "Bucks"}, 3, 900, 0, 0},
                      Payout{"ManyBucksManyBucksRobbery", {"ManyBucks", "ManyBucks", "Robbery"}, 1, 200, 0, 0},
                      Payout{"ManyBucksManyBucksRobberyAt7", {"ManyBucks", "ManyBucks", "Robbery"}, 7, 1400, 0, 0},
                      Payout{"ThreeManyBucks", {"ManyBucks", "ManyBucks", "ManyBucks"}, 1, 500, 0, 0},
                      Payout{"ThreeManyBucksAt10", {"ManyBucks", "ManyBucks", "ManyBucks"}, 10, 5000, 0, 0},
                      Payout{"ThreeEnergy", {"Energy", "Energy", "Energy"}, 1, 0, 5, 0},
                      Payout{"ThreeEnergyAt2", {"Energy", "Energy", "Energy"}, 2, 0, 10, 0},
                      Payout{"ThreeJackpots", {"Jackpot", "Jackpot", "Jackpot"}, 1, 0, 0, 3},
                      Payout{"ThreeJackpotsAt4FillTheBar", {"Jackpot", "Jackpot", "Jackpot"}, 4, 100000, 0, 2},
                      Payout{"ThreeRobberies", {"Robbery", "Robbery", "Robbery"}, 2, 0, 0, 0},
                      Payout{"ThreeDisguises", {"Disguise", "Disguise", "Disguise"}, 2, 0, 0, 0},
                      Payout{"JackpotJackpotRobbery", {"Jackpot", "Jackpot", "Robbery"}, 3, 0, 0, 0},
                      Payout{"JackpotManyBucksRobbery", {"Jackpot", "ManyBucks", "Robbery"}, 3, 0, 0, 0},
                      Payout{"JackpotRobberyJackpot", {"Jackpot", "Robbery", "Jackpot"}, 3, 0, 0, 0},
                      Payout{"BucksManyBucksDisguise", {"Bucks", "ManyBucks", "Disguise"}, 3, 0, 0, 0},
                      Payout{"RobberyRobberyDisguise", {"Robbery", "Robbery", "Disguise"}, 3, 0, 0, 0},
                      Payout{"DisguiseDisguiseBucks", {"Disguise", "Disguise", "Bucks"}, 3, 0, 0, 0},
                      Payout{"NoPattern", {"Energy", "Bucks", "Jackpot"}, 3, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// What is left is the last digit of before + 3 * bet, and the money is 25000 * bet however many
// tens were passed. For 9 elements at bet 10 the sum is 39: 250000 is paid once and 9 stay.
struct JackpotCrossing {
  const char* name;
  int before;
  int bet;
  int money;
  int left;
};

class SlotJackpotTest : public SlotMachineTest, public ::testing::WithParamInterface<JackpotCrossing> {};

TEST_P(SlotJackpotTest, PaysTheJackpotPerBetAndKeepsWhatIsOver) {
  const JackpotCrossing& c = GetParam();
  // Set directly, which also allows a bar that starts above ten, such as 18.
  machine.winJackpotElements = c.before;
  Always({"Jackpot", "Jackpot", "Jackpot"});
  SpinAtBet(c.bet);
  EXPECT_EQ(machine.winPlayerMoney, c.money);
  EXPECT_EQ(machine.winJackpotElements, c.left);
  // The count has already been reduced to what is left, so the bar's fill deliberately differs
  // from it until the claim.
  EXPECT_EQ(view.jackpotBar.fillAmount, 1) << "the bar shows full until the jackpot is claimed";
  machine.ClaimReward();
  EXPECT_TRUE(view.jackpotParticles.IsPlaying());
  loop.Advance(SlotMachine::CountUpDuration + 0.1);
  EXPECT_EQ(view.jackpotElementsText.text, std::to_string(c.left) + "/10");
}

INSTANTIATE_TEST_SUITE_P(Bars, SlotJackpotTest,
                         ::testing::Values(JackpotCrossing{"JustTen", 7, 1, 25000, 0},
                                           JackpotCrossing{"PastTwenty", 18, 1, 25000, 1},
                                           JackpotCrossing{"PastThirty", 9, 10, 250000, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlotMachineTest, AJackpotClaimAlsoPaysTheEnergyWaiting) {
  Always({"Energy", "Energy", "Energy"});
  SpinAtBet(2);  // 10 energy waits, unclaimed
  Always({"Jackpot", "Jackpot", "Jackpot"});
  SpinAtBet(4);
  // The second win has replaced the kind shown, yet the claim must still pay the energy from the
  // first spin.
  EXPECT_EQ(machine.indexOfWinElement, "Money");
  machine.ClaimReward();
  EXPECT_EQ(resources.Dollars(), 100000);
  // Two bets were paid, 2 and 4, and the waiting 10 comes on top: 24.
  EXPECT_EQ(resources.Energy(), 20 - 2 - 4 + 10);
  // Cleared by the claim, so the same energy cannot be paid out a second time.
  EXPECT_EQ(machine.winPlayerEnergy, 0);
}

TEST_F(SlotMachineTest, RefusesASpinWithoutATableOrWithoutEnergyAndKeepsTheEnergy) {
  engine::LogCapture log;
  machine.OnSpinButtonClick();  // no table yet
  // Both ways in are tried, the button and StartSpin, which reports the refusal by returning
  // false.
  EXPECT_FALSE(machine.StartSpin());
  EXPECT_EQ(resources.Energy(), 20);

  // With a table in place, the only reason left to refuse is the energy: 2 held against a bet of
  // 3.
  Always({"Bucks", "Bucks", "Bucks"});
  resources.SetEnergy(2);
  machine.playerBet = 3;
  machine.OnSpinButtonClick();
  EXPECT_FALSE(machine.StartSpin());
  EXPECT_EQ(resources.Energy(), 2);
  EXPECT_TRUE(log.Contains("Не хватает энергии"));
}

TEST_F(SlotMachineTest, TheBetStepsRoundAndHoldDuringASpin) {
  NoScenes scenes;
  BetHandler bet(view.spinButton, &machine, scenes, loop);  // any button stands in for the bet button
  std::string seen;
  for (int press = 0; press < 6; ++press) {
    bet.OnBetPress();
    seen += view.betText.text + " ";
  }
  // The bet starts at 1, so the first press shows 2, and the sixth goes from 10 round to 1.
  EXPECT_EQ(seen, "2 3 5 7 10 1 ");

  Always({"Bucks", "Bucks", "Bucks"});
  // The loop is not advanced after this, so the reels are still spinning when the bet button is
  // pressed.
  machine.OnSpinButtonClick();
  bet.OnBetPress();
  EXPECT_EQ(machine.playerBet, 1) << "the bet changed during a spin";
}

TEST_F(SlotMachineTest, GivesFiveEnergyEvery45SecondsUpToTwenty) {
  resources.SetEnergy(18);
  // The machine looks at the energy only at intervals; the extra 0.1 s makes sure one such check
  // has happened and started the timer.
  loop.Advance(SlotMachine::EnergyCheckInterval + 0.1);
  EXPECT_TRUE(machine.UsingTimer);
  EXPECT_TRUE(view.timerText.active);
  loop.Advance(SlotMachine::ENERGY_RESTORATION_TIME);
  // 18 + 5 would be 23, but the timer stops at 20, unlike a claimed win, which may go above it.
  EXPECT_EQ(resources.Energy(), 20);
  EXPECT_EQ(view.energyText.text, "20/20");
  EXPECT_FALSE(view.timerText.active);

  // Time for three more gifts, none of which may arrive once the energy is full.
  loop.Advance(3 * SlotMachine::ENERGY_RESTORATION_TIME);
  EXPECT_EQ(resources.Energy(), 20) << "no more once full";
  EXPECT_FALSE(machine.UsingTimer);
}

struct Countdown {
  double timeLeft;
  const char* text;
};

class SlotCountdownTest : public SlotMachineTest, public ::testing::WithParamInterface<Countdown> {};

TEST_P(SlotCountdownTest, ShowsTwoPartsOfWhatIsLeft) {
  resources.SetEnergy(0);
  // Started by hand, so the test need not wait for the next energy check.
  machine.UsingTimer = true;
  constexpr double frame = 1.0 / 120;
  // One frame passes before the text is read, so it is added here and the machine shows exactly
  // the time given. The cases lie between two display steps, so a small rounding error cannot
  // change a digit.
  machine.timeLeft = GetParam().timeLeft + frame;
  loop.Advance(frame, frame);
  EXPECT_EQ(view.timerText.text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Forms, SlotCountdownTest,
                         ::testing::Values(Countdown{3725.5, "5 energy in 1:2"}, Countdown{125.5, "5 energy in 2:5"},
                                           Countdown{7.255, "5 energy in 7:25"}));

}  // namespace
