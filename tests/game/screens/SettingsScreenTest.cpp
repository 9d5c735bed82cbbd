// The settings screen as the player uses it: the two switches with their icons and sounds, the
// pages in the browser, the way to the language list and back to the main screen.
#include "game/screens/SettingsScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioPlayer.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/screens/AudioController.h"
#include "game/core/StartupMessages.h"
#include "tests/game/screens/LocalizationFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kSoundsKey = "_audio_status_";
constexpr const char* kMusicKey = "_music_status_";
const engine::AudioClip kMusic{"Sounds/BackgroundMusic.wav"};
const engine::AudioClip kClick{"Sounds/ButtonClick.wav"};

class SettingsScreenTest : public LocalizationFixture {
 protected:
  // The dependencies are handed over with Construct before Awake and Start run, and the
  // translations are loaded before the screen is woken.
  SettingsScreenTest() {
    Load(LocalizationProvider::ReadLocalizationFiles(std::string(HEARTLINE_CONTENT_DIR) + "/Localization"));
    settings.privacyPolicyURL = "/privacy";
    settings.termsOfServiceURL = "/terms";
    audio.Construct(audioData);
    // As loading makes a screen.
    screen.Construct(audioData, settings, browser, address);
    screen.Awake();
    screen.Hide();
    screen.Start();
  }

  // Goes through the bus and not through Show, because only the message runs the OnShow hook.
  void Open() { bus.Publish(ChangeScreenMessage{ScreenId::Settings, true}); }
  // The leading :: is needed: inside the class the name Tap finds this member and hides the free
  // function.
  void Tap(const std::string& name) { ::Tap(canvas, "Settings//" + name); }

  // Writes past AudioDataProvider, so nothing is announced; a test stores its values first and
  // then opens the screen.
  static void Store(const char* key, int value) { UserStaticStorage::Current()->intValues[key] = value; }
  // An empty result means the key was never written, which differs from a stored 0.
  static std::optional<int> Stored(const char* key) {
    const auto& values = UserStaticStorage::Current()->intValues;
    const auto found = values.find(key);
    return found == values.end() ? std::nullopt : std::optional(found->second);
  }
  // The result of Find is used unchecked, so the path must name an existing text.
  std::string Text(const std::string& path) { return canvas.Find<engine::Text>("Settings//" + path)->text; }

  // The clips played and stopped, as "Play <clip>" / "Stop <clip>".
  std::vector<std::string> Sounds() const {
    // Built anew from the player's whole history, which the tests do not clear, so expected lists
    // grow as a test goes on.
    std::vector<std::string> calls;
    for (const engine::AudioCall& call : player.Played()) {
      calls.push_back((call.kind == engine::AudioCall::Kind::Play ? "Play " : "Stop ") + call.clip.path);
    }
    return calls;
  }

  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  AudioDataProvider audioData{bus};
  // The page test edits this object after Construct and expects the change to count, so the screen
  // must not work from an earlier copy.
  GameSettings settings;
  engine::RecordingBrowserOpener browser;
  ServerAddress address{"http://127.0.0.1:8080/"};
  engine::SilentAudioPlayer player;
  AudioController audio{bus, player,
                        {{.type = SoundType::BackgroundMusic, .clip = kMusic, .loop = true},
                         {.type = SoundType::ButtonClick, .clip = kClick}}};
  // Declared last so that it is destroyed first, before the audio data, settings, browser and
  // address it was given.
  SettingsScreen screen{canvas, bus, loop};
};

struct IconCase {
  std::optional<int> sounds;  // stored; none: never written
  std::optional<int> music;
  const char* soundsIcon;
  const char* musicIcon;
};

TEST_F(SettingsScreenTest, OpensShowingTheStoredSwitches) {
  const IconCase cases[] = {
      {std::nullopt, std::nullopt, "Art/Icons/SoundOn.svg", "Art/Icons/MusicOn.svg"},
      {0, 1, "Art/Icons/SoundOff.svg", "Art/Icons/MusicOn.svg"},
      {5, 0, "Art/Icons/SoundOn.svg", "Art/Icons/MusicOff.svg"},  // any number but 0 plays
  };
  for (const IconCase& c : cases) {
    SCOPED_TRACE(std::string(c.soundsIcon) + " " + c.musicIcon);
    // Removes what the previous case stored, so an empty optional really means a key without a
    // value.
    UserStaticStorage::Current()->intValues.clear();
    if (c.sounds) Store(kSoundsKey, *c.sounds);
    if (c.music) Store(kMusicKey, *c.music);
    // From the second case on the screen is already shown; opening it again has to refresh both
    // icons.
    Open();
    EXPECT_EQ(screen.soundsButton.icon.sprite.path, c.soundsIcon);
    EXPECT_EQ(screen.musicButton.icon.sprite.path, c.musicIcon);
  }
}

TEST_F(SettingsScreenTest, ShowingTwiceThenOnePressTogglesOnce) {
  int pressed = 0;
  auto counting = bus.Subscribe<SoundButtonMessage>([&](const SoundButtonMessage&) { ++pressed; });
  Open();
  // If each showing added another listener, a single tap would toggle twice, ending at 1 with two
  // messages counted.
  Open();
  Tap("soundsButton");
  EXPECT_EQ(Stored(kSoundsKey), 0);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(screen.soundsButton.icon.sprite.path, "Art/Icons/SoundOff.svg");
  // The test does not store this key itself, so the default of 1 has been written by now.
  EXPECT_EQ(Stored(kMusicKey), 1);  // the other switch untouched
}

TEST_F(SettingsScreenTest, AStoredFiveCountsAsOnAndTogglesToZero) {
  Store(kSoundsKey, 5);
  Open();
  // Tapped only for its click sound, which shows that a stored 5 lets sounds play.
  Tap("languageButton");
  EXPECT_THAT(Sounds(), ElementsAre("Play " + kClick.path));
  Tap("soundsButton");
  // Any value but 0 counts as on, so the toggle gives plain 0 and not something computed from the
  // 5.
  EXPECT_EQ(Stored(kSoundsKey), 0);
  EXPECT_EQ(screen.soundsButton.icon.sprite.path, "Art/Icons/SoundOff.svg");
}

TEST_F(SettingsScreenTest, MusicOffAtStartStaysSilentUntilSwitchedOn) {
  Store(kSoundsKey, 0);  // no clicks in the way
  Store(kMusicKey, 0);
  // The moment at which the music would start; the stored 0 has to keep it silent.
  bus.Publish(LoadMainSceneMessage{});
  EXPECT_THAT(Sounds(), IsEmpty());

  Open();
  Tap("musicButton");
  // Switching on starts the music at once, without another LoadMainSceneMessage.
  EXPECT_THAT(Sounds(), ElementsAre("Play " + kMusic.path));
  EXPECT_TRUE(player.Played().back().loop);
  EXPECT_EQ(screen.musicButton.icon.sprite.path, "Art/Icons/MusicOn.svg");

  Tap("musicButton");
  EXPECT_THAT(Sounds(), ElementsAre("Play " + kMusic.path, "Stop " + kMusic.path));
  EXPECT_EQ(Stored(kMusicKey), 0);
}

TEST_F(SettingsScreenTest, AClickWhileSoundsAreOffIsSilentAndHeardOnceSwitchedOn) {
  Store(kSoundsKey, 0);
  Store(kMusicKey, 0);
  Open();
  Tap("languageButton");
  Tap("soundsButton");  // its own click comes before the switch turns
  EXPECT_THAT(Sounds(), IsEmpty());
  Tap("languageButton");
  // Exactly one clip: the first language tap and the tap on the switch itself both fell while
  // sounds were off.
  EXPECT_THAT(Sounds(), ElementsAre("Play " + kClick.path));
}

struct PageCase {
  std::string setting;
  std::string opened;
};

TEST_F(SettingsScreenTest, ThePagesOpenOnTheGameServerUnlessGivenInFull) {
  // The server address ends in a slash, so a setting with or without a leading slash must end up
  // with exactly one between the two. A full address is passed on unchanged.
  const PageCase cases[] = {
      {"/privacy", "http://127.0.0.1:8080/privacy"},
      {"terms", "http://127.0.0.1:8080/terms"},
      {"https://pages.heartline.test/terms", "https://pages.heartline.test/terms"},
  };
  Open();
  std::vector<std::string> expected;
  for (const PageCase& c : cases) {
    // Changed while the screen is open, so the setting has to be read at the tap and not at
    // opening.
    settings.privacyPolicyURL = c.setting;
    settings.termsOfServiceURL = c.setting;
    Tap("privacyPolicyButton");
    Tap("termsOfServiceButton");
    // Both settings hold the same value and both buttons are tapped, hence each page is expected
    // twice in a row.
    expected.insert(expected.end(), {c.opened, c.opened});
  }
  EXPECT_EQ(browser.Opened(), expected);
}

TEST_F(SettingsScreenTest, LeadsToTheLanguagesAndBackToTheMainScreen) {
  // Both subscriptions write into this one list, so the order between the two message types can be
  // checked too.
  std::vector<std::string> sent;
  auto screens = bus.Subscribe<ChangeScreenMessage>([&](const ChangeScreenMessage& m) {
    sent.push_back(std::string(ToString(m.screenId)) + (m.enabled ? " true" : " false"));
  });
  auto mainUi = bus.Subscribe<EnableMainUIMessage>([&](const EnableMainUIMessage&) { sent.push_back("EnableMainUI"); });
  Open();
  // Open publishes a ChangeScreenMessage of its own, which would otherwise head the list.
  sent.clear();
  Tap("languageButton");
  // The language list opens on top; the settings screen is not closed for it.
  EXPECT_THAT(sent, ElementsAre("Languages true"));
  Tap("backButton");
  EXPECT_THAT(sent, ElementsAre("Languages true", "Settings false", "Main true", "EnableMainUI"));
  EXPECT_FALSE(screen.IsShown());
}

TEST_F(SettingsScreenTest, TheTextsFollowTheLanguage) {
  Open();
  EXPECT_EQ(Text("title"), "Settings");
  EXPECT_EQ(Text("soundsButton/label"), "Sounds");
  EXPECT_EQ(Text("selectedLanguageText"), "English");
  EXPECT_EQ(screen.selectedLanguageText.LocalizationKey(), "LanguageScreen.LanguageButton.English");

  LocalizationProvider::SetLanguage(GameLanguage::Russian);
  EXPECT_EQ(Text("title"), "Настройки");
  EXPECT_EQ(Text("privacyPolicyButton/label"), "Политика конфиденциальности");
  // The title changes with SetLanguage alone, while the name of the selected language is checked
  // only after the screen has been opened again.
  Open();
  EXPECT_EQ(Text("selectedLanguageText"), "Русский");
  EXPECT_FALSE(log.Contains("Translation not found"));
}

}  // namespace
