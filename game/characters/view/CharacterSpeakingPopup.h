#pragma once
// The character's speech bubble (CharacterSpeakingPopup): every `interval` seconds an idle phrase,
// and a tap phrase when the player taps her, each shown for `displayTime` seconds, one at a time.
// It is visible exactly while the main screen is: it follows Main's screen messages as its own,
// stays up under the bank and the offers, and any other screen hides its content (its routines
// keep running there, their bubbles unseen).
//
//   CharacterSpeakingPopup
//     dialogueWindow/text   the phrase: "SpeakingPopup.TapPhrase.<n>" or "SpeakingPopup.IddlePhrase.<n>"

#include <functional>
#include <string_view>

#include "engine/time/Routine.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/LocalizedText.h"

class CharacterSpeakingPopup : public BaseScreen {
 public:
  static constexpr std::string_view TapPhraseKey = "SpeakingPopup.TapPhrase.";
  static constexpr std::string_view IdlePhraseKey = "SpeakingPopup.IddlePhrase.";
  static constexpr double BubbleGrowTime = 0.5;

  enum class PhraseType { Idle, Tap };

  CharacterSpeakingPopup(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  void Awake() override;

  engine::Image& dialogueWindow;
  engine::Text& dialogueWindowText;
  LocalizedText localizeDialogueWindowText;
  float interval = 10;
  float displayTime = 5;
  int tapPhraseCount = 5;   // phrases 1 to count - 1 are drawn
  int idlePhraseCount = 3;
  bool isDialogShowing = false;
  // A whole number from `min` up to, not including, `max`, uniformly.
  std::function<int(int min, int max)> randomRange;

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void OnOtherScreen(const ChangeScreenMessage& message);
  void OnTapToCharacter();
  void RestartIdle();
  engine::Routine Idle();
  void ShowDialogue(PhraseType type);
  engine::Routine HideAfterDisplayTime();

  engine::RoutineHandle _idle;
  engine::RoutineHandle _hideBubble;
  engine::TweenHandle _grow;
};
