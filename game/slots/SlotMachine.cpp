/*
 * Runs a spin from the click to the payout and keeps the energy refill going beside it. A click
 * takes the energy and starts Spin, which draws the result, stops the reels, and then has
 * EvaluateWinnings turn the symbol counts into winnings and WinMessage move those into the waiting
 * amounts. ClaimReward pays these into the resources and starts CountUp, which runs the shown
 * numbers up from the remembered ones. Construct must come before Start, since nearly every step
 * reads `_resources` unchecked. The spin counters last for one spin, while the waiting wins and
 * the jackpot elements carry over.
 */
#include "game/slots/SlotMachine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/data/Format.h"
#include "engine/log/Log.h"
#include "game/core/CoreMessages.h"
#include "game/core/StartupMessages.h"
#include "game/screens/LocalizationExtension.h"

namespace {

// What a combination counts, read left to right; the first pattern that matches counts alone.
struct Pattern {
  std::array<std::string_view, 3> reels;
  int bucks = 0, manyBucks = 0, jackpotElement = 0, robbery = 0, disguise = 0, energy = 0;
};

constexpr std::string_view B = SlotMachine::Bucks, M = SlotMachine::ManyBucks, J = SlotMachine::Jackpot,
                           R = SlotMachine::Robbery, D = SlotMachine::Disguise, E = SlotMachine::Energy;

// The order of the reels matters: Bucks, Bucks, Jackpot is listed, but Bucks, Jackpot, Bucks
// matches nothing and leaves all the counters at zero.
constexpr Pattern Patterns[] = {
    {{B, B, J}, 2, 0, 1, 0, 0, 0}, {{B, B, B}, 3, 0, 0, 0, 0, 0}, {{M, M, R}, 0, 2, 0, 1, 0, 0},
    {{M, M, M}, 0, 3, 0, 0, 0, 0}, {{J, J, J}, 0, 0, 3, 0, 0, 0}, {{R, R, R}, 0, 0, 0, 3, 0, 0},
    {{D, D, D}, 0, 0, 0, 0, 3, 0}, {{E, E, E}, 0, 0, 0, 0, 0, 3}, {{J, J, R}, 0, 0, 2, 1, 0, 0},
    {{J, M, R}, 0, 1, 1, 1, 0, 0}, {{J, R, J}, 0, 0, 2, 1, 0, 0}, {{B, M, D}, 1, 1, 0, 0, 1, 0},
    {{R, R, D}, 0, 0, 0, 2, 1, 0}, {{D, D, B}, 1, 0, 0, 0, 2, 0},
};

std::string OutOf(int value, int maximum) { return std::to_string(value) + "/" + std::to_string(maximum); }

// Dividing as floats keeps the fraction, and the clamp holds the bar at full when the value passes
// the maximum, as with 15 of 10 jackpot elements.
float Fill(int value, int maximum) { return std::clamp(static_cast<float>(value) / static_cast<float>(maximum), 0.f, 1.f); }

}  // namespace

SlotMachine::SlotMachine(engine::Bus& bus, engine::FrameLoop& loop, const SlotMachineView& view,
                         std::array<ReelSlots*, 3> reels, std::function<const std::optional<SaveData>&()> table,
                         std::mt19937& random)
    : _bus(bus), _loop(loop), _view(view), _reels(reels), _table(std::move(table)), _random(random) {}

void SlotMachine::Construct(ResourceManager& resourceManager) { _resources = &resourceManager; }

void SlotMachine::Start() {
  _subscriptions += _view.spinButton.onClick.Add([this] { OnSpinButtonClick(); });
  _subscriptions += _view.claimButton.onClick.Add([this] { ClaimReward(); });
  // Energy or money changed elsewhere (the game's own recovery, a purchase) shows at once.
  _subscriptions += _bus.Subscribe<ResourceChanged>([this](const ResourceChanged&) {
    // A running count-up still needs the remembered values as its starting point, so they are not
    // overwritten; it reads the new totals itself on its next frame.
    if (!_countUp.Active()) RememberValues();
  });
  _subscriptions += _bus.Subscribe<ApplicationQuitMessage>([this](const ApplicationQuitMessage&) { ClaimPending(); });
  _view.winPanel.active = false;
  _view.timerText.active = false;
  _view.multiplierText.text = WinXString;
  _view.jackpotLabel.text = JackpotString;
  _view.betText.text = std::to_string(playerBet);
  RememberValues();
  _routines += _loop.Every(EnergyCheckInterval, [this] { CheckEnergy(); });
  _routines += _loop.OnFrame([this] {
    for (ReelSlots* reel : _reels) reel->Update(_loop.DeltaTime());
    UpdateTimer();
  });
}

// Each refusal comes before anything is changed, so it costs no energy and leaves the button
// usable.
void SlotMachine::OnSpinButtonClick() {
  if (startSpin) return;
  if (!_table()) {
    engine::Log::Warning("No valid slot table yet: the spin waits for one");
    return;
  }
  const int held = _resources->Energy();
  if (held < playerBet) {
    engine::Log::Info("Не хватает энергии");
    return;
  }
  startSpin = true;
  _resources->SetEnergy(held - playerBet);
  // Also moves the remembered energy down, so a later count-up starts from what was left after the
  // bet.
  ShowEnergy(_resources->Energy());
  _view.spinButton.interactable = false;
  _spin = _loop.Start(Spin());
}

// The result is settled before the first wait; the reels only act it out. With three waits of 1 or
// 2 s the spin takes about 3 to 6 s, and `startSpin` stays true until the payout is done, which
// keeps the bet button from changing the stake midway.
engine::Routine SlotMachine::Spin() {
  for (ReelSlots* reel : _reels) reel->spin = true;
  spinResult = Draw().combinations;
  engine::Log::Info("Блок кода в Reeels: " + spinResult[0] + " " + spinResult[1] + " " + spinResult[2]);
  CountSymbols();
  for (std::size_t i = 0; i < _reels.size(); ++i) {
    co_await engine::WaitSeconds(std::uniform_int_distribution<int>(1, 2)(_random));
    _reels[i]->Align(spinResult[i], _random);
  }
  EvaluateWinnings();
  WinMessage();
  elementsOfReels = spinResult[0] + " - " + spinResult[1] + " - " + spinResult[2];
  _view.resultText.text = elementsOfReels;
  engine::Log::Info(elementsOfReels);
  startSpin = false;
  _view.spinButton.interactable = true;
}

// A valid table covers every draw of 0..99.
const CombinationsAndChance& SlotMachine::Draw() {
  const float r = static_cast<float>(std::uniform_int_distribution<int>(0, 99)(_random));
  const std::vector<CombinationsAndChance>& entries = _table()->parameters;
  // Both bounds are inclusive, so entries of 0 to 9 and 10 to 99 send a draw of 10 to the second.
  // The result is dereferenced without a check, which relies on the table leaving no gap.
  return *std::ranges::find_if(entries, [r](const auto& e) { return e.minSpawnProb <= r && r <= e.maxSpawnProb; });
}

// Adds to the counters instead of setting them, so it depends on WinMessage having zeroed them
// after the spin before.
void SlotMachine::CountSymbols() {
  for (const Pattern& pattern : Patterns) {
    if (!std::ranges::equal(pattern.reels, spinResult)) continue;
    bucks += pattern.bucks;
    manyBucks += pattern.manyBucks;
    jackpotElement += pattern.jackpotElement;
    robbery += pattern.robbery;
    disguise += pattern.disguise;
    energy += pattern.energy;
    return;
  }
}

// Only one branch runs, so a spin yields money, energy or jackpot elements, never two of them. At
// a bet of 3, Bucks, Bucks, Jackpot gives 300 money and three Jackpots give 9 elements. Three of
// Robbery or Disguise are only logged.
void SlotMachine::EvaluateWinnings() {
  if (bucks == 2 && jackpotElement == 1) {
    winnings = playerBet * RewardAfterTurnReel1;
  } else if (bucks == 3) {
    winnings = playerBet * RewardAfterTurnReel3;
  } else if (manyBucks == 2 && robbery == 1) {
    winnings = playerBet * RewardAfterTurnReel2;
  } else if (manyBucks == 3) {
    winnings = playerBet * RewardAfterTurnReel4;
  } else if (jackpotElement == 3) {
    winJackpotElements += playerBet * 3;
    ShowJackpotElements(winJackpotElements);
  } else if (robbery == 3) {
    engine::Log::Info("Запуск грабежа");
  } else if (disguise == 3) {
    engine::Log::Info("Запуск переодевания");
  } else if (energy == 3) {
    winningsEnergy += playerBet * RewardEnergy;
  } else {
    const bool partial = bucks + manyBucks + jackpotElement + robbery + disguise + energy > 0;
    engine::Log::Info(partial ? "Nothing" : "Сработал последний блок");
  }
}

void SlotMachine::WinMessage() {
  bool claimed = false;
  if (winnings > 0 || winningsEnergy > 0) {
    if (winnings > 0) {
      // The exchange empties the spin's winnings so the next spin can't count them again, while
      // the waiting sum grows: 200 unclaimed plus a new 300 shows as 500.
      winPlayerMoney += std::exchange(winnings, 0);
      ShowWin(Money, winPlayerMoney);
    } else {
      winPlayerEnergy += std::exchange(winningsEnergy, 0);
      ShowWin(EnergyWin, winPlayerEnergy);
    }
  } else if (winJackpotElements >= 1 && winJackpotElements < MaxValueOfJackpotElements) {
    ClaimReward();
    claimed = true;
  } else {
    engine::Log::Info("You Won: $" + std::to_string(winnings));
  }
  bucks = manyBucks = jackpotElement = robbery = disguise = energy = 0;
  if (!claimed) CheckJackpot();
}

// Pays one jackpot and takes off the highest limit reached. At a bet of 5, three Jackpots on an
// empty bar make 15: 125000 money is added and 5 elements stay. With at most 9 carried over and 30
// added, the rest is below 10 again.
void SlotMachine::CheckJackpot() {
  if (winJackpotElements < MaxValueOfJackpotElements) return;
  winPlayerMoney += jackpot * playerBet;
  _jackpotWaiting = true;
  ShowWin(Money, winPlayerMoney);
  if (winJackpotElements >= ThirdLimitJackpotElements) {
    winJackpotElements -= ThirdLimitJackpotElements;
  } else if (winJackpotElements >= TheSecondLimitJackpotElements) {
    winJackpotElements -= TheSecondLimitJackpotElements;
  } else {
    winJackpotElements -= MaxValueOfJackpotElements;
  }
}

// The panel shows one resource at a time, the latest won, even when both money and energy wait.
// `resource` is also the icon's file name.
void SlotMachine::ShowWin(const char* resource, int amount) {
  indexOfWinElement = resource;
  _view.winImage.sprite = {std::string("Art/Icons/") + resource + ".svg"};
  _view.winAmountText.text = std::to_string(amount);
  _view.winPanel.active = true;
}

void SlotMachine::setBet(int amount) {
  const auto current = std::ranges::find(BetSteps, playerBet);
  const auto index = current == BetSteps.end() ? 0 : current - BetSteps.begin();
  // The modulo wraps the steps: from 10, at index 5, one step gives index 0 and a bet of 1. A bet
  // that is not in the list counts as index 0, so one step takes it to 2.
  playerBet = std::min(MAX_BET, BetSteps[static_cast<std::size_t>(index + amount) % BetSteps.size()]);
  _view.betText.text = std::to_string(playerBet);
}

// Each amount is zeroed as it is paid, so a second claim adds nothing. The payments come before
// CountUp because it reads its targets from the resources.
void SlotMachine::ClaimReward() {
  _view.winPanel.active = false;
  if (winPlayerMoney > 0) {
    _resources->Add(ResourceType::Money, std::exchange(winPlayerMoney, 0));
    _view.moneyParticles.Play();
  }
  if (winPlayerEnergy > 0) {
    _resources->Add(ResourceType::Energy, std::exchange(winPlayerEnergy, 0));
    _view.energyParticles.Play();
  }
  if (std::exchange(_jackpotWaiting, false)) _view.jackpotParticles.Play();
  indexOfWinElement.clear();
  _countUp = _loop.Start(CountUp());
}

void SlotMachine::ClaimPending() {
  if (winPlayerMoney > 0 || winPlayerEnergy > 0) ClaimReward();
}

engine::Routine SlotMachine::CountUp() {
  const double start = _loop.Time();
  for (;;) {
    // The factor 2 brings k to 1 after half a second. Halfway, at 0.25 s, money going from 100 to
    // 300 shows 200.
    const double k = std::clamp(2 * (_loop.Time() - start), 0.0, 1.0);
    const auto between = [k](int from, int to) {
      return static_cast<int>(std::floor(from + (to - from) * k));
    };
    if (k >= 1) break;
    ShowValues(between(_previousMoney, _resources->Dollars()), between(_previousEnergy, _resources->Energy()),
               between(_previousJackpotElements, winJackpotElements));
    co_await engine::NextFrame();
  }
  // Shows the exact final values and makes them the start of the next count-up.
  RememberValues();
}

// Runs each frame but counts only once CheckEnergy has set `UsingTimer`. After a refill the flag
// is cleared, so the next countdown waits for that check, up to 2 s later.
void SlotMachine::UpdateTimer() {
  if (!UsingTimer) return;
  _view.timerText.active = true;
  timeLeft -= _loop.DeltaTime();
  const int held = _resources->Energy();
  if (timeLeft <= 0) {
    if (held < MaxValueOfEnergy) {
      // The cap cuts the refill short: 18 held becomes 20, not 23.
      _resources->SetEnergy(std::min(held + RewardEnergy, MaxValueOfEnergy));
      ShowEnergy(_resources->Energy());
    }
    timeLeft = ENERGY_RESTORATION_TIME;
    _view.timerText.active = false;
    UsingTimer = false;
  } else if (held >= MaxValueOfEnergy) {
    _view.timerText.active = false;
    // Full energy hides the timer and resets it but leaves it in use, so the countdown begins from
    // the full 45 s once energy is spent.
    timeLeft = ENERGY_RESTORATION_TIME;
  } else {
    _view.timerText.text = CountdownText();
  }
}

// Two parts of what is left: hours and minutes, minutes and seconds, or seconds and hundredths.
std::string SlotMachine::CountdownText() const {
  const auto hours = static_cast<int>(timeLeft / 3600);
  const auto minutes = static_cast<int>(std::fmod(timeLeft, 3600) / 60);
  const auto seconds = static_cast<int>(std::fmod(timeLeft, 60));
  const auto hundredths = static_cast<int>(std::fmod(timeLeft * 100, 100));
  // 75 s gives 1 and 15, and 12.5 s gives 12 and 50; the largest unit that isn't zero picks the
  // pair.
  const auto [first, second] = hours > 0     ? std::pair(hours, minutes)
                               : minutes > 0 ? std::pair(minutes, seconds)
                                             : std::pair(seconds, hundredths);
  return engine::Format(LocalizationExtension::Localize(RewardEnergyAfterCapTimerKey), first, second);
}

void SlotMachine::CheckEnergy() {
  if (_resources->Energy() < MaxValueOfEnergy && !UsingTimer) UsingTimer = true;
}

void SlotMachine::ShowEnergy(int value) {
  _view.energyText.text = OutOf(value, MaxValueOfEnergy);
  _view.energyBar.fillAmount = Fill(value, MaxValueOfEnergy);
  _previousEnergy = value;
}

// Only displays, leaving the remembered values alone, so CountUp can call it each frame without
// moving its own start. Crystals are read live and are not counted up.
void SlotMachine::ShowValues(int money, int energyValue, int jackpotElements) {
  _view.creditsText.text = std::to_string(money);
  _view.crystalsText.text = std::to_string(_resources->Crystals());
  _view.energyText.text = OutOf(energyValue, MaxValueOfEnergy);
  _view.energyBar.fillAmount = Fill(energyValue, MaxValueOfEnergy);
  ShowJackpotElements(jackpotElements);
}

void SlotMachine::ShowJackpotElements(int value) {
  _view.jackpotElementsText.text = OutOf(value, MaxValueOfJackpotElements);
  _view.jackpotBar.fillAmount = Fill(value, MaxValueOfJackpotElements);
}

void SlotMachine::RememberValues() {
  _previousMoney = _resources->Dollars();
  _previousEnergy = _resources->Energy();
  _previousJackpotElements = winJackpotElements;
  ShowValues(_previousMoney, _previousEnergy, _previousJackpotElements);
}
