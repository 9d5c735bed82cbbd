#include "game/wheel/WheelScreen.h"

#include "game/core/CoreMessages.h"
#include "game/screens/Style.h"
#include "game/tutorial/TutorialPause.h"
#include "game/tutorial/TutorialTargets.h"

namespace {

engine::Image& AddTutorialBlock(engine::Node& content) {
  auto& block = content.AddChild<engine::Image>("tutorialBlockScreen");
  block.Stretch({0, 0}, {0, -style::NavigationBarHeight});  // the hub's bar stays in reach
  block.color = engine::Color::Rgba(0, 0, 0, 0);  // keeps taps off, shows nothing
  block.active = false;
  return block;
}

// The countdowns' texts, small enough for the panel's slots in every language.
constexpr float kCountdownFont = 28;

// The energy countdown alone: the panel has its own energy counter.
EnergyRecoveryTimerWidget& AddEnergyTimer(engine::Node& slot, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& widget = slot.AddChild<EnergyRecoveryTimerWidget>("energyRecoveryTimerWidget", bus, loop);
  widget.Stretch();
  for (engine::Node* counter : {static_cast<engine::Node*>(&widget.bar), static_cast<engine::Node*>(&widget.icon),
                                static_cast<engine::Node*>(&widget.energyCountText)}) {
    counter->active = false;
  }
  widget.timerBackground.Stretch();
  widget.timerText.fontSize = kCountdownFont;
  return widget;
}

EventTimerRecoveryWidget& AddEventTimer(engine::Node& slot, engine::Bus& bus, engine::FrameLoop& loop) {
  auto& widget = slot.AddChild<EventTimerRecoveryWidget>("eventTimerRecoveryWidget", bus, loop);
  widget.Stretch();
  widget.localizeTimerText.fontSize = kCountdownFont;
  widget.localizeTimerText.align = engine::TextAlign::Right;
  return widget;
}

}  // namespace

WheelScreen::WheelScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::LuckyWheel, bus, loop),
      rouletteProgress(content, bus, loop),
      energyRecoveryTimerWidget(AddEnergyTimer(rouletteProgress.energyTimerSlot, bus, loop)),
      eventTimerRecoveryWidget(AddEventTimer(rouletteProgress.eventTimerSlot, bus, loop)),
      wheelManager(content, rouletteProgress, bus, loop),
      rewardAnimation(content, bus, loop,
                      {.dollarsTarget = *rouletteProgress.dollarsText.Parent(),
                       .crystalsTarget = *rouletteProgress.crystalsText.Parent(),
                       .energyTarget = *rouletteProgress.energyText.Parent(),
                       .strawberryTarget = *rouletteProgress.fillEventImage.Parent()}),
      tutorialBlockScreen(AddTutorialBlock(content)),
      _tutorialTarget(wheelManager.TurnButton, TutorialTargets::RouletteSpinButton) {
  // Bottom to top: the panel and the wheel, the bet button, the block over them while a spin
  // runs, the spin button above it (a press stops auto-spin), the prize presentation over all of
  // them, and the block before the tutorial.
  content.SetChildOrder({&rouletteProgress.panel, &wheelManager.wheel, &wheelManager.betButton,
                         &wheelManager.blockScreenImage, &wheelManager.TurnButton, &rewardAnimation.root,
                         &tutorialBlockScreen});
  rouletteProgress.eventLerpDuration = EventLerpDuration;
}

void WheelScreen::Construct(TutorialProvider& tutorialProvider, ResourceManager& resourceManager,
                            GameSettings& gameSettings, RouletteDataProvider& rouletteDataProvider,
                            RouletteRewardProvider& rouletteRewardProvider, RouletteSettings& rouletteSettings) {
  _tutorialProvider = &tutorialProvider;
  rouletteProgress.Construct(resourceManager, gameSettings, rouletteDataProvider);
  wheelManager.Construct(resourceManager, rouletteDataProvider, rouletteRewardProvider, rouletteSettings,
                         gameSettings);
}

void WheelScreen::ConstructViews(GameSettings& gameSettings, AnimationSettings& animationSettings,
                                 EnergyRecoveryProvider& energyRecoveryProvider,
                                 EventTimerRecoveryController& eventTimerRecoveryController) {
  energyRecoveryTimerWidget.Construct(energyRecoveryProvider, gameSettings);
  eventTimerRecoveryWidget.Construct(eventTimerRecoveryController);
  rewardAnimation.Construct(gameSettings, animationSettings);
  _viewsConstructed = true;
}

void WheelScreen::Awake() {
  BaseScreen::Awake();
  // Energy does not hear the wheel: its countdown is redrawn once a prize has arrived.
  _subscriptions += _bus.Subscribe<EndedRouletteAnimationRewardMessage>([this](const EndedRouletteAnimationRewardMessage&) {
    if (IsShown() && _viewsConstructed) energyRecoveryTimerWidget.UpdateView();
  });
  // The screen belongs to the wheel room: another room chosen on the hub's bar closes it.
  _subscriptions += _bus.Subscribe<RoomStatusChangeRequest>(
      [](const RoomStatusChangeRequest& m) { return m.roomType != RoomType::LuckyWheel; },
      [this](const RoomStatusChangeRequest&) {
        if (IsShown()) _bus.Publish(ChangeScreenMessage{.screenId = ScreenId::LuckyWheel, .enabled = false});
      });
}

void WheelScreen::Start() {
  BaseScreen::Start();
  wheelManager.Start();
}

void WheelScreen::OnShow() {
  rouletteProgress.UpdateTextValues();
  if (_viewsConstructed) {
    energyRecoveryTimerWidget.OnEnable();
    eventTimerRecoveryWidget.OnEnable();
  }
  wheelManager.UpdateCellsTexts();
  wheelManager.DisableBlockScreen();
  wheelManager.UpdateRunInRowValue();
  _time += StartTutorialAfterPause(_loop, _bus, *_tutorialProvider, tutorialBlockScreen,
                                   TutorialType::RouletteSpinButton);
}

// A step on its way is called off with the screen, so it never points at a spin button gone.
void WheelScreen::OnHide() {
  _time.Clear();
  energyRecoveryTimerWidget.OnDisable();
  eventTimerRecoveryWidget.OnDisable();
  tutorialBlockScreen.active = false;
}
