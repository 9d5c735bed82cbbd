#include "game/characters/view/CharacterSpeakingPopup.h"

#include <random>
#include <string>

#include "game/characters/CharacterMessages.h"
#include "game/screens/Style.h"

namespace {

// The bubble floats above her head, to the right, clear of her face.
constexpr engine::Vec2 kBubbleSize{560, 240};
constexpr engine::Vec2 kBubbleOffset{0.68f, 0.17f};  // its centre, in parts of the canvas

std::function<int(int, int)> DeviceRandom() {
  return [generator = std::mt19937(std::random_device{}())](int min, int max) mutable {
    return std::uniform_int_distribution<int>(min, max - 1)(generator);
  };
}

}  // namespace

CharacterSpeakingPopup::CharacterSpeakingPopup(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop)
    : BaseScreen(parent, ScreenId::CharacterSpeakingPopup, bus, loop),
      dialogueWindow(style::AddPanel(content, "dialogueWindow", style::Ink)),
      dialogueWindowText(style::AddLabel(dialogueWindow, "text", style::BodyFont, style::Night)),
      localizeDialogueWindowText(dialogueWindowText),
      randomRange(DeviceRandom()) {
  dialogueWindow.Place(kBubbleOffset, {0, 0}, kBubbleSize);
  dialogueWindow.pivot = {0.5f, 0.5f};  // grows from its centre
  dialogueWindow.raycastTarget = false;  // taps go through to her
  dialogueWindowText.Stretch({32, 24}, {-32, -24});
  dialogueWindow.active = false;
}

void CharacterSpeakingPopup::Awake() {
  BaseScreen::Awake();
  _subscriptions += _bus.Subscribe<ChangeScreenMessage>(
      [](const ChangeScreenMessage& m) { return m.screenId != ScreenId::CharacterSpeakingPopup; },
      [this](const ChangeScreenMessage& m) { OnOtherScreen(m); });
  _subscriptions += _bus.Subscribe<TapToCaharacterMessage>([this](const TapToCaharacterMessage&) { OnTapToCharacter(); });
}

void CharacterSpeakingPopup::OnOtherScreen(const ChangeScreenMessage& message) {
  switch (message.screenId) {
    case ScreenId::Offers:
    case ScreenId::Bank:
      return;  // they open over the main screen, which stays
    case ScreenId::Main:
      OnChangeScreenMessage(message);
      return;
    default:
      Hide();
  }
}

void CharacterSpeakingPopup::OnShow() {
  dialogueWindow.active = false;
  RestartIdle();
}

void CharacterSpeakingPopup::OnHide() { _idle.Cancel(); }

void CharacterSpeakingPopup::OnTapToCharacter() {
  if (isDialogShowing) return;
  const bool idling = _idle.Active();
  _idle.Cancel();
  ShowDialogue(PhraseType::Tap);
  // The next idle phrase comes a whole interval after the tap.
  if (idling) RestartIdle();
}

void CharacterSpeakingPopup::RestartIdle() { _idle = _loop.Start(Idle()); }

engine::Routine CharacterSpeakingPopup::Idle() {
  while (true) {
    co_await engine::WaitSeconds(interval);
    ShowDialogue(PhraseType::Idle);
  }
}

void CharacterSpeakingPopup::ShowDialogue(PhraseType type) {
  if (isDialogShowing) return;
  const bool tap = type == PhraseType::Tap;
  const int number = randomRange(1, tap ? tapPhraseCount : idlePhraseCount);
  localizeDialogueWindowText.SetLocalizationKey(std::string(tap ? TapPhraseKey : IdlePhraseKey) + std::to_string(number));
  dialogueWindow.scale = 0;
  dialogueWindow.active = true;
  // The bubble is drawn upright at unit scale: it grows to 1 (a mirrored -1 would turn it upside down).
  _grow = _loop.Play(engine::ScaleTween(0, 1, BubbleGrowTime, [this](float s) { dialogueWindow.scale = s; }));
  _hideBubble = _loop.Start(HideAfterDisplayTime());
  isDialogShowing = true;
}

engine::Routine CharacterSpeakingPopup::HideAfterDisplayTime() {
  co_await engine::WaitSeconds(displayTime);
  dialogueWindow.active = false;
  isDialogShowing = false;
}
