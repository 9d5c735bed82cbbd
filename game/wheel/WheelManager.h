#pragma once
// The lucky wheel's logic on its screen: the bet, the spin with its four-second turn, the prize of
// the cell the wheel stops on, the prizes waiting to be presented, and auto-spin.
//
// A spin (TurnWheel) pays the bet in energy, draws a cell from the rate table and turns the wheel
// onto it. When the turn ends the cell's prize goes into the wallet at once and is handed to the
// presentation as a RouletteRewardMessage; what follows from it (an event cell's points, each
// milestone they reach) is granted too and waits in the RouletteRewardProvider's queue. Every
// EndedRouletteAnimationRewardMessage presents the next queued prize; once none is left, auto-spin
// spins again or the wheel comes to rest. A turn that wins nothing and a queued prize that cannot
// be presented end the same way, so the wheel never waits for a presentation that will not come.
//
// A short tap on TurnButton spins once, on release; holding it for MaxHoldTime switches on
// auto-spin, which runs until a press, a jackpot or too little energy for the bet.
//
//   wheel
//     Circle                    the disc, turned
//     face/wheelCell_<i>        one per rate entry, in table order
//     bottle, pointer
//   betButton/{background, betText}
//   blockScreenImage            takes the taps while a spin and its presentations run
//   TurnButton/{image, label}   above the block: a press there stops auto-spin

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bus/Bus.h"
#include "engine/render/Color.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/time/TimerHandle.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Node.h"
#include "engine/ui/Text.h"
#include "game/core/GameSettings.h"
#include "game/core/ResourceManager.h"
#include "game/core/TypedStorage.h"
#include "game/screens/ButtonScalable.h"
#include "game/screens/LocalizedText.h"
#include "game/wheel/RouletteDataProvider.h"
#include "game/wheel/RouletteProgress.h"
#include "game/wheel/RouletteRewardProvider.h"
#include "game/wheel/RouletteSettings.h"
#include "game/wheel/WheelCell.h"
#include "game/wheel/WheelMessages.h"

class WheelManager {
 public:
  // One draw in 0..99, each equally likely.
  using RandomSource = std::function<int()>;

  static constexpr const char* LocalizeCellTextKey = "LuckyWheel.CellText.";
  static constexpr const char* DialogueCellKey = "DIALOG";
  static constexpr const char* EnergyCellKey = "ENERGY";
  static constexpr const char* FlirtCellKey = "FLIRT";
  static constexpr const char* JackpotCellKey = "Jackpot";
  static constexpr const char* RouletteIndexKey = "roulette_index";
  static constexpr char PrefixRewardCell = 'K';
  static constexpr double MaxHoldTime = 1.0;
  static constexpr double TurnTime = 4.0;
  static constexpr double BottleDelay = 1.0;  // into the turn
  static constexpr float FullTurns = 3600;    // ten turns before the cell's own angle

  // The wheel's nodes go under `parent`; `winWindow` is the screen's progress panel.
  WheelManager(engine::Node& parent, RouletteProgress& winWindow, engine::Bus& bus, engine::FrameLoop& loop);
  WheelManager(const WheelManager&) = delete;
  WheelManager& operator=(const WheelManager&) = delete;

  // Makes one cell per rate entry and listens, for the component's lifetime, for the end of each
  // presentation and of the tutorial's spin step (which spins once).
  void Construct(ResourceManager& resourceManager, RouletteDataProvider& rouletteDataProvider,
                 RouletteRewardProvider& rouletteRewardProvider, RouletteSettings& rouletteSettings,
                 GameSettings& gameSettings);
  // The component's start: the bet label, then the draw ranges.
  void Start();

  // Gives each rate entry its range of draws: in table order, each entry takes the next
  // spawnRate numbers of 0..99 (written into the shared records).
  void InitRouletteRate();
  void UpdateCellsTexts();
  void DisableBlockScreen() { blockScreenImage.active = false; }
  void UpdateRunInRowValue() { run_in_row = 0; }

  // Presents a queued prize instead when one waits; refused while a prize is presented or the
  // wheel turns; with too little energy for the bet, opens the not-enough-energy popup.
  void TurnWheel();
  // Presents the next queued prize that can be presented, skipping (and logging) any other;
  // false when none was left.
  bool ShowRewardBeforeSpin();
  // Leaves auto-spin and ends the turning and holding.
  void StopSpin();
  // The angle of the entry whose range holds a new draw; 0 when none does.
  float GetRandowDegree();
  // Grants every entry at the angle the wheel rests on (none, or several, in table order).
  void GiveAwardByAngle();
  // The end of the turn under way, as the turning routine reaches it: the wheel rests on its
  // target and the prize is granted. Also for spins run without their four seconds (the benchmark).
  void FinishTurn();

  void OnBetButtonClick();
  void OnPointerDown();
  void OnPointerUp();

  // Replaces the draws (tests pin them); the game draws from a seeded engine.
  void SetRandomSource(RandomSource source) { _random = std::move(source); }
  // Draws from an engine seeded with `seed` (by default a random one): a seed repeats its draws.
  void Seed(std::uint32_t seed);
  bool IsStarted() const { return _isStarted; }
  bool IsPresenting() const { return _isPresenting; }
  float ZRotation() const { return Circle.rotation; }

  // The bet after `bet`: 1, 2, 3, then 5, 7 and 10 while the energy covers them, else back to 1.
  static int NextBet(int bet, int energy);
  // A cell's amount for `value` at `bet`: the product, from 1000 in thousands with a K ("1.5K").
  static std::string GetBetCellTextValue(int value, int bet);

  RouletteProgress& winWindow;
  engine::Node& wheel;
  engine::Image& Circle;
  engine::Node& face;
  engine::Image& bottle;
  engine::Image& pointer;
  ButtonScalable& betButton;
  engine::Image& blockScreenImage;
  ButtonScalable& TurnButton;
  engine::Image& turnButtonImage;
  LocalizedText localizeBetText;
  LocalizedText turnButtonLocalizedText;
  std::vector<std::unique_ptr<WheelCell>> wheelCells;
  engine::TweenHandle bottleRotateAnimation;
  std::string betTextKey = "LuckyWheel.Bet";
  std::string spinTurnButtonKey = "LuckyWheel.Spin";
  std::string stopTurnButtonKey = "LuckyWheel.Stop";
  engine::Color pressedColor = engine::Color::Rgba(0xFF, 0xC8, 0xD8);
  engine::Color normalColor{};
  bool isQueueSpining = false;
  float fingerHoldTimer = 0;
  int playerBet = 1;
  int run_in_row = 0;

 private:
  engine::Routine Turning();
  engine::Routine Hold();
  void PlayBottle();
  // Turns the disc to `z` degrees and every cell with it.
  void SetRotation(float z);
  void LeaveAutoSpin();
  void ShowSpinLabel(bool autoSpin);
  // What follows the end of a presentation, or a turn or queued prize with none.
  void AfterPresentation();
  void OnEndedRouletteAnimationReward();
  void Present(RouletteRewardMessage message);

  void RewardDollars(int reward);
  void RewardCrystals(int reward);
  void RewardEnergy(int reward);
  void RewardJackpot(int reward);
  void RewardEvent(int reward);
  // Pays reward x bet of `resource` and presents it as `presented`; its arrival rolls the
  // `presented` counter from the amount before the grant to the amount then.
  void Reward(ResourceType resource, ResourceType presented, int reward);
  void GetEventRewards(int points);
  void SendEventRewardToQueue(ResourceType type, int count);
  void InitRewardCellsText(int index);
  void SendRouletteEndAnalyticMessage(ResourceType type, int amount);
  void SendRouletteEventAnalyticMessage(ResourceType type, int amount);
  void CountRouletteIndex();
  int Amount(ResourceType type) const;
  int TimesBet(int value) const;

  engine::Bus& _bus;
  engine::FrameLoop& _loop;
  IntStorage<std::string> rouletteIndex;
  bool _isStarted = false;
  bool _isPresenting = false;  // a RouletteRewardMessage waits for its end
  bool _resolving = false;     // the prizes of a turn are being granted
  float _finalAngle = 0;
  float _startAngle = 0;
  float _currentLerpRotationTime = 0;
  RandomSource _random;
  engine::RoutineHandle _turning;
  engine::RoutineHandle _hold;
  engine::TimerHandle _bottleEffect;
  ResourceManager* _resourceManager = nullptr;
  RouletteDataProvider* _rouletteDataProvider = nullptr;
  RouletteRewardProvider* _rouletteRewardProvider = nullptr;
  RouletteSettings* _rouletteSettings = nullptr;
  GameSettings* _gameSettings = nullptr;
  engine::DisposableBag _subscriptions;
};
