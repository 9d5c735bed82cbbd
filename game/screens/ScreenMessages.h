#pragma once
// Bus messages of the UI shell: navigation, the main controls, the fader and audio.

#include <vector>

#include "protocol/EnumNames.h"
#include "protocol/ResourceType.h"
#include "game/screens/ScreenId.h"
#include "game/screens/SoundType.h"

// Opens (enabled) or closes one screen.
struct ChangeScreenMessage {
  ScreenId screenId = ScreenId::Default;
  bool enabled = false;
};

// Opens or closes several screens, relayed one by one in array order.
struct ChangeScreensMessage {
  std::vector<ScreenId> screensId{};
  bool enabled = false;
};

// Shows the main controls again.
struct BackToMainScreenMessage {};

// Returns the main screen to the character view with all its controls.
struct EnableMainUIMessage {};

// Fills the bank with the packs of one currency; its publishers open the bank right after.
struct ShowBankOffersMessage {
  ResourceType resourceType = ResourceType::Default;
  int bank_source_id = 0;  // where the bank was opened from, for analytics
};

// Asks the offers to show the next one due; screens publish it when they hand the player back
// to the hub, the hub's offers button on each click.
struct ShowOffersMessage {};

// Opens the upgrades screen from the main screen's character view.
struct UpgradeClickMessage {};

// A button was clicked (the click sound).
struct ButtonClickedMessage {};

enum class FADE {
  FadeOut = 0,
  FadeIn = 1,
};

template <>
struct EnumNames<FADE> {
  static constexpr auto names = std::to_array<EnumName<FADE>>({
      {FADE::FadeOut, "FadeOut"},
      {FADE::FadeIn, "FadeIn"},
  });
};

// Runs the full-screen fade.
struct FaderRequest {
  FADE fadeType = FADE::FadeOut;
};

struct AudioPlayMessage {
  SoundType soundType = SoundType::BackgroundMusic;
};

struct AudioStopMessage {
  SoundType soundType = SoundType::BackgroundMusic;
};

// The sound or music switch of the settings screen was pressed.
struct SoundButtonMessage {};
struct MusicButtonMessage {};
