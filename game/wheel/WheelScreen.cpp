#include "game/wheel/WheelScreen.h"

#include "game/core/CoreMessages.h"
#include "game/screens/Style.h"
#include "game/tutorial/TutorialMessages.h"
#include "game/tutorial/TutorialTargets.h"

namespace {

engine::Image& AddTutorialBlock(engine::Node& content) {
  auto& block = content.AddChild<engine::Image>("tutorialBlockScreen");
  block.Stretch({0, 0}, {0, -style::NavigationBarHeight});  // the hub's bar stays in reach
  block.color = engine::Color::Rgba(0, 0, 0, 0);  // keeps taps off, shows nothing
  block.active = false;
  return block;
}

}  // namespace

WheelScreen::WheelScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::LuckyWheel, bus, loop),
      rouletteProgress(content, bus, loop),
      wheelManager(content, rouletteProgress, bus, loop),
      tutorialBlockScreen(AddTutorialBlock(content)),
      _tutorialTarget(wheelManager.TurnButton, TutorialTargets::RouletteSpinButton) {
  // Bottom to top: the panel and the wheel, the bet button, the block over them while a spin
  // runs, the spin button above it (a press stops auto-spin), and the block before the tutorial.
  content.SetChildOrder({&rouletteProgress.panel, &wheelManager.wheel, &wheelManager.betButton,
                         &wheelManager.blockScreenImage, &wheelManager.TurnButton, &tutorialBlockScreen});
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

void WheelScreen::Awake() {
  BaseScreen::Awake();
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
  wheelManager.UpdateCellsTexts();
  wheelManager.DisableBlockScreen();
  wheelManager.UpdateRunInRowValue();
  if (!_tutorialProvider->IsTutorialShown(TutorialType::RouletteSpinButton)) {
    tutorialBlockScreen.active = true;
    _time += _loop.Start(StartTutorial());
  }
}

// A step on its way is called off with the screen, so it never points at a spin button gone.
void WheelScreen::OnHide() {
  _time.Clear();
  tutorialBlockScreen.active = false;
}

engine::Routine WheelScreen::StartTutorial() {
  co_await engine::WaitSeconds(TutorialStartDelay);
  tutorialBlockScreen.active = false;
  _bus.Publish(TutorialStartMessage{.tutorialType = TutorialType::RouletteSpinButton});
}
