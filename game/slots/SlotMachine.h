#pragma once
// The three-reel slot machine. A spin costs as much energy as the bet, draws one weighted
// combination from the table, runs the reels and stops them one by one (1 or 2 s apart) on the
// drawn symbols, then pays: money for four combinations, energy for one, and three Jackpots fill
// the jackpot bar, which pays `jackpot` x bet in money at 10. Wins wait in the win panel until
// claimed. While the scene runs, the machine gives 5 energy every 45 s up to 20.
//
// No spin goes out before a valid table is loaded (weights adding to 100, every symbol known): the
// spin is refused and the energy kept. A claim pays all that waits, money and energy alike.
//
//   SlotMachine machine(loop, view, reels, table, random);
//   machine.Construct(resourceManager);
//   machine.Start();   // binds the spin and claim buttons, shows the values, starts the energy check

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "engine/bus/Bus.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/time/TimeBag.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"
#include "game/core/ResourceManager.h"
#include "game/slots/ReelSlots.h"
#include "protocol/SlotTable.h"

// The machine's nodes, made by the scene.
struct SlotMachineView {
  engine::Text& creditsText;
  engine::Text& crystalsText;
  engine::Text& energyText;
  engine::Image& energyBar;
  engine::Text& timerText;
  engine::Text& betText;
  engine::Text& multiplierText;
  engine::Text& jackpotLabel;
  engine::Text& jackpotElementsText;
  engine::Image& jackpotBar;
  engine::Text& resultText;
  engine::Button& spinButton;
  engine::Node& winPanel;
  engine::Image& winImage;
  engine::Text& winAmountText;
  engine::Button& claimButton;
  engine::ParticleEffect& moneyParticles;
  engine::ParticleEffect& energyParticles;
  engine::ParticleEffect& jackpotParticles;
};

class SlotMachine {
 public:
  static constexpr const char* Bucks = "Bucks";
  static constexpr const char* ManyBucks = "ManyBucks";
  static constexpr const char* Jackpot = "Jackpot";
  static constexpr const char* Robbery = "Robbery";
  static constexpr const char* Disguise = "Disguise";
  static constexpr const char* Energy = "Energy";

  static constexpr int MaxValueOfEnergy = 20;
  static constexpr int MaxValueOfJackpotElements = 10;
  static constexpr int TheSecondLimitJackpotElements = 20;
  static constexpr int ThirdLimitJackpotElements = 30;
  static constexpr int RewardAfterTurnReel1 = 100;  // Bucks, Bucks, Jackpot
  static constexpr int RewardAfterTurnReel2 = 200;  // ManyBucks, ManyBucks, Robbery
  static constexpr int RewardAfterTurnReel3 = 300;  // Bucks x3
  static constexpr int RewardAfterTurnReel4 = 500;  // ManyBucks x3
  static constexpr int RewardEnergy = 5;            // energy per bet unit for Energy x3, and per refill
  static constexpr double ENERGY_RESTORATION_TIME = 45.0;
  static constexpr double EnergyCheckInterval = 2.0;
  static constexpr double CountUpDuration = 0.5;
  static constexpr const char* RewardEnergyAfterCapTimerKey = "SlotMachine.EnergyCountdown";
  static constexpr const char* JackpotString = "Jackpot ";
  static constexpr const char* WinXString = "Win X";
  static constexpr const char* Money = "Money";
  static constexpr const char* EnergyWin = "Energy";

  // The bet button's steps, in order; the last one goes back to the first.
  static constexpr std::array<int, 6> BetSteps = {1, 2, 3, 5, 7, 10};

  // `table` is read at every spin: none until the loader has one.
  SlotMachine(engine::Bus& bus, engine::FrameLoop& loop, const SlotMachineView& view,
              std::array<ReelSlots*, 3> reels, std::function<const std::optional<SaveData>&()> table,
              std::mt19937& random);
  SlotMachine(const SlotMachine&) = delete;
  SlotMachine& operator=(const SlotMachine&) = delete;

  void Construct(ResourceManager& resourceManager);
  void Start();

  void OnSpinButtonClick();
  // Moves the bet `amount` steps on along BetSteps.
  void setBet(int amount);
  void ClaimReward();
  // Claims what waits, if anything: leaving the machine never loses a win.
  void ClaimPending();
  bool StartSpin() const { return startSpin; }

  int MAX_BET = 10;
  int playerBet = 1;
  int jackpot = 25000;  // money per bet unit the jackpot bar pays

  bool startSpin = false;
  std::array<std::string, 3> spinResult;
  std::string elementsOfReels;
  int winJackpotElements = 0;
  int bucks = 0, manyBucks = 0, jackpotElement = 0, robbery = 0, disguise = 0, energy = 0;
  int winnings = 0;
  int winningsEnergy = 0;
  int winPlayerMoney = 0;
  int winPlayerEnergy = 0;
  std::string indexOfWinElement;  // "Money", "Energy" or empty
  bool UsingTimer = false;
  double timeLeft = ENERGY_RESTORATION_TIME;

 private:
  engine::Routine Spin();
  const CombinationsAndChance& Draw();
  void CountSymbols();
  void EvaluateWinnings();
  void WinMessage();
  void CheckJackpot();
  void ShowWin(const char* resource, int amount);
  engine::Routine CountUp();
  void UpdateTimer();
  void CheckEnergy();
  void ShowEnergy(int value);
  void ShowJackpotElements(int value);
  void ShowValues(int money, int energyValue, int jackpotElements);
  void RememberValues();
  std::string CountdownText() const;

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  const SlotMachineView& _view;
  std::array<ReelSlots*, 3> _reels;
  std::function<const std::optional<SaveData>&()> _table;
  std::mt19937& _random;
  ResourceManager* _resources = nullptr;
  bool _jackpotWaiting = false;  // the money waiting holds a jackpot
  // The values the count-up starts from.
  int _previousMoney = 0;
  int _previousEnergy = 0;
  int _previousJackpotElements = 0;
  engine::TimeBag _routines;
  engine::RoutineHandle _spin;
  engine::RoutineHandle _countUp;
  engine::DisposableBag _subscriptions;
};
