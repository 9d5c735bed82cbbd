#pragma once
// The lucky wheel's screen (LuckyWheel), over the wheel room: the progress panel on top, the wheel
// with its cells, the bet and spin buttons. The hub's navigation bar stays in reach below it, and
// choosing another room there closes the screen. On every show the panel and the cells are
// refreshed, the wheel is unblocked, the run of spins starts again and, the first time, the
// tutorial's spin step comes half a second later (the screen takes no taps meanwhile).
//
//   LuckyWheel
//     rouletteProgress              the panel (RouletteProgress.h), with the energy countdown
//                                   (energyRecoveryTimerWidget) and the event period's
//                                   (eventTimerRecoveryWidget) in its slots
//     wheel, betButton, blockScreenImage, TurnButton   (WheelManager.h)
//     SequenceRouletteRewardAnimation   the prize presentation, over the wheel
//     tutorialBlockScreen

#include "engine/time/TimeBag.h"
#include "engine/ui/Image.h"
#include "game/core/GameSettings.h"
#include "game/energy/EnergyRecoveryTimerWidget.h"
#include "game/core/ResourceManager.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/TransformRegistrator.h"
#include "game/tutorial/TutorialProvider.h"
#include "game/wheel/AnimationSettings.h"
#include "game/wheel/EventTimerRecoveryWidget.h"
#include "game/wheel/RouletteDataProvider.h"
#include "game/wheel/RouletteProgress.h"
#include "game/wheel/RouletteRewardProvider.h"
#include "game/wheel/RouletteSettings.h"
#include "game/wheel/SequenceRouletteRewardAnimation.h"
#include "game/wheel/WheelManager.h"

class WheelScreen : public BaseScreen {
 public:
  // The panel fills its event bar this fast, so a grant of many points does not crawl.
  static constexpr float EventLerpDuration = 0.04f;

  WheelScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  // Hands the panel and the wheel their services.
  void Construct(TutorialProvider& tutorialProvider, ResourceManager& resourceManager, GameSettings& gameSettings,
                 RouletteDataProvider& rouletteDataProvider, RouletteRewardProvider& rouletteRewardProvider,
                 RouletteSettings& rouletteSettings);
  // Hands the views around the wheel theirs: the two countdowns and the prize presentation. A
  // screen made without them (the wheel's own tests, which stand in for the presentation) shows
  // the wheel and its panel alone.
  void ConstructViews(GameSettings& gameSettings, AnimationSettings& animationSettings,
                      EnergyRecoveryProvider& energyRecoveryProvider,
                      EventTimerRecoveryController& eventTimerRecoveryController);
  void Awake() override;
  void Start() override;

  RouletteProgress rouletteProgress;
  EnergyRecoveryTimerWidget& energyRecoveryTimerWidget;
  EventTimerRecoveryWidget& eventTimerRecoveryWidget;
  WheelManager wheelManager;
  SequenceRouletteRewardAnimation rewardAnimation;
  engine::Image& tutorialBlockScreen;

 protected:
  void OnShow() override;
  void OnHide() override;

 private:

  TutorialProvider* _tutorialProvider = nullptr;
  bool _viewsConstructed = false;
  TransformRegistrator _tutorialTarget;
  engine::TimeBag _time;
};
