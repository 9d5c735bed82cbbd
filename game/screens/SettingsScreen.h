#pragma once
// The settings: the sound and music switches (kept in the save), the way to the language list,
// the privacy policy and terms of service pages in the system browser, and back to the main
// screen. It opens over the main screen, dimming it.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/BrowserOpener.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/AudioDataProvider.h"
#include "game/screens/BaseScreen.h"
#include "game/screens/LocalizedText.h"
#include "game/screens/SettingsButton.h"
#include "game/core/GameSettings.h"
#include "game/core/ServerAddress.h"

class SettingsScreen : public BaseScreen {
 public:
  SettingsScreen(engine::Node& parent, engine::Bus& bus, engine::FrameLoop& loop);

  // The page addresses in `gameSettings` are paths on the game server (or full web addresses).
  void Construct(AudioDataProvider& audioDataProvider, GameSettings& gameSettings, engine::BrowserOpener& browser,
                 const ServerAddress& serverAddress);

  engine::Sprite activeSoundsSprite{"Art/Icons/SoundOn.svg"};
  engine::Sprite disableSoundsSprite{"Art/Icons/SoundOff.svg"};
  engine::Sprite activeMusicSprite{"Art/Icons/MusicOn.svg"};
  engine::Sprite disableMusicSprite{"Art/Icons/MusicOff.svg"};

 private:
  engine::Image& _panel;  // made before the controls on it

 public:
  SettingsButton soundsButton;
  SettingsButton musicButton;
  engine::Button& languageButton;
  engine::Button& privacyPolicyButton;
  engine::Button& termsOfServiceButton;
  engine::Button& backButton;
  LocalizedText selectedLanguageText;  // the current language's name, on the language button

 protected:
  void OnShow() override;

 private:
  // A text of the view that follows the language, under `key`.
  void Localize(engine::Text& text, std::string key);
  void RefreshSoundsIcon();
  void RefreshMusicIcon();
  void OpenPage(const std::string& pathOrUrl);

  std::vector<std::unique_ptr<LocalizedText>> _texts;
  AudioDataProvider* _audioDataProvider = nullptr;
  GameSettings* _gameSettings = nullptr;
  engine::BrowserOpener* _browser = nullptr;
  const ServerAddress* _serverAddress = nullptr;
};
