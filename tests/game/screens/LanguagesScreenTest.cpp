// The language list: a row per language of the tables, the mark on the current one, a tap that
// switches the game's language, the way back to the settings.
#include "game/screens/LanguagesScreen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SilentAudioPlayer.h"
#include "engine/time/Clock.h"
#include "engine/time/ManualFrameLoop.h"
#include "engine/ui/Canvas.h"
#include "game/screens/ButtonLocalization.h"
#include "game/screens/SettingsScreen.h"
#include "tests/game/screens/LocalizationFixture.h"
#include "tests/game/screens/Tap.h"

namespace {

using ::testing::ElementsAre;

// Drives the language list through bus messages and simulated taps, then reads the node tree, the
// provider and the save to judge the outcome. The fixture loads this three-language table and
// leaves the screen started but hidden, so a test sees rows only after it publishes the opening
// message. The provider and the save are process-wide and reset by the base fixture, while the
// canvas, loop and screen belong to each test object. Two tests load other tables over this one
// before they open the screen.
const LocalizationFile kTable{"Languages.csv",
                              "key;English;Russian;German\n"
                              "LanguageScreen.Title;Choose a language;Выберите язык;Sprache wählen\n"
                              "LanguageScreen.LanguageButton.English;English;English;English\n"
                              "LanguageScreen.LanguageButton.Russian;Русский;Русский;Русский\n"
                              "LanguageScreen.LanguageButton.German;Deutsch;Deutsch;Deutsch\n"};

class LanguagesScreenTest : public LocalizationFixture {
 protected:
  LanguagesScreenTest() {
    Load({kTable});
    screen.Awake();
    screen.Hide();
    screen.Start();
  }

  void Open() { bus.Publish(ChangeScreenMessage{ScreenId::Languages, true}); }

  // The rows as "<node name> <label>", a star after the marked one.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < screen.buttonsContainer.ChildCount(); ++i) {
      engine::Node& row = screen.buttonsContainer.Child(i);
      // The mark is the row's "image" child being active, so the star reports what the player
      // would see rather than what the provider holds.
      const bool marked = row.Find("image")->active;
      rows.push_back(row.name + " " + row.Find<engine::Text>("localizationText")->text + (marked ? " *" : ""));
    }
    return rows;
  }

  // The members stand in dependency order: the loop is built on the clock, and the screen on the
  // canvas and the loop. Destruction runs in reverse, so the screen goes while everything it was
  // given still exists.
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Canvas canvas;
  LanguagesScreen screen{canvas, bus, loop};
};

TEST_F(LanguagesScreenTest, MakesARowPerLanguageInTableOrderWithTheCurrentMarked) {
  Open();
  // The node name is the language's enum name, while the label comes from the table, as in
  // "Russian" against "Русский".
  EXPECT_THAT(Rows(), ElementsAre("English English *", "Russian Русский", "German Deutsch"));
  ASSERT_EQ(screen.languageButtons.size(), 3u);
  EXPECT_EQ(screen.languageButtons[2]->GetLanguage(), GameLanguage::German);
}

TEST_F(LanguagesScreenTest, ATapMovesTheMarkAndSwitchesTheLanguage) {
  Open();
  Tap(canvas, "Languages//buttonsContainer/German");
  // The labels are the same in all three columns of the table, so only the star moves although the
  // language is now German.
  EXPECT_THAT(Rows(), ElementsAre("English English", "Russian Русский", "German Deutsch *"));
  EXPECT_EQ(LocalizationProvider::Language(), GameLanguage::German);
  EXPECT_EQ(StoredLanguage(), "German");
  EXPECT_EQ(storageRequests, 1);
  // The screen was not reopened after the tap, so the title must have been rendered again in
  // place.
  EXPECT_EQ(canvas.Find<engine::Text>("Languages//title")->text, "Sprache wählen");
}

TEST_F(LanguagesScreenTest, ReopeningMakesTheRowsAfreshWithoutStacking) {
  Open();
  // The list is still open here, so the second opening has to replace the three rows; adding to
  // them would give six.
  Open();
  EXPECT_EQ(screen.buttonsContainer.ChildCount(), 3u);
  Tap(canvas, "Languages//Russian");
  Open();
  EXPECT_THAT(Rows(), ElementsAre("English English", "Russian Русский *", "German Deutsch"));
  EXPECT_EQ(screen.languageButtons.size(), 3u);
  LocalizationProvider::SetLanguage(GameLanguage::English);  // the old rows' texts are gone with them
  // The star stays on Russian because the marks follow taps and openings, not a language change
  // made elsewhere.
  EXPECT_THAT(Rows(), ElementsAre("English English", "Russian Русский *", "German Deutsch"));
}

TEST_F(LanguagesScreenTest, BackClosesTheListAndOpensTheSettings) {
  std::vector<std::string> sent;
  auto screens = bus.Subscribe<ChangeScreenMessage>([&](const ChangeScreenMessage& m) {
    sent.push_back(std::string(ToString(m.screenId)) + (m.enabled ? " true" : " false"));
  });
  Open();
  Tap(canvas, "Languages//backButton");
  // The test's own opening message is recorded too; the back button accounts for the last two,
  // closing the list before it opens the settings.
  EXPECT_THAT(sent, ElementsAre("Languages true", "Languages false", "Settings true"));
  EXPECT_FALSE(screen.IsShown());
}

// However many languages the tables bring, every row stays on the panel above the back button.
TEST_F(LanguagesScreenTest, ALongListStillFitsOnThePanel) {
  std::string header = "key";
  // Each enum name adds one column, which makes the list as long as it can get.
  for (const auto& entry : EnumNames<GameLanguage>::names) header += ";" + std::string(entry.name);
  Load({{"All.csv", header + "\nLanguageScreen.Title;Languages\n"}});
  Open();
  ASSERT_EQ(screen.buttonsContainer.ChildCount(), EnumNames<GameLanguage>::names.size());
  const engine::Rect panel = canvas.Find("Languages/panel")->WorldRect();
  const engine::Rect back = screen.backButton.WorldRect();
  EXPECT_GE(panel.y, 0);
  EXPECT_LE(panel.y + panel.h, 1920);
  // y grows downwards. The bound starts at the title's top edge and moves to each row's lower
  // edge, so a row at 300 with height 60 requires the next to start at 360 or below, and no two
  // rows can overlap.
  float previousBottom = canvas.Find("Languages//title")->WorldRect().y;
  for (const auto& button : screen.languageButtons) {
    const engine::Rect row = button->button.WorldRect();
    EXPECT_GE(row.y, previousBottom);
    EXPECT_GE(row.h, 60);  // still a finger's height
    previousBottom = row.y + row.h;
  }
  EXPECT_LE(previousBottom, back.y);
  EXPECT_LE(back.y + back.h, panel.y + panel.h);
  Tap(canvas, "Languages//Chinese");
  EXPECT_EQ(LocalizationProvider::Language(), GameLanguage::Chinese);
}

// The way a player takes: settings, the list above them, a language, back to the settings.
TEST_F(LanguagesScreenTest, FromTheSettingsAndBackInTheNewLanguage) {
  // The settings texts are not in the small table, so this test uses the shipped ones.
  Load(LocalizationProvider::ReadLocalizationFiles(std::string(HEARTLINE_CONTENT_DIR) + "/Localization"));
  AudioDataProvider audioData(bus);
  GameSettings gameSettings;
  engine::RecordingBrowserOpener browser;
  const ServerAddress address{"http://127.0.0.1:8080"};
  SettingsScreen settings(canvas, bus, loop);
  settings.Construct(audioData, gameSettings, browser, address);
  settings.Awake();
  settings.Hide();
  screen.content.SetAsLastSibling();  // made after the settings, as loading makes them

  bus.Publish(ChangeScreenMessage{ScreenId::Settings, true});
  Tap(canvas, "Settings//languageButton");
  EXPECT_TRUE(screen.IsShown());
  EXPECT_TRUE(settings.IsShown());  // beneath the list
  Tap(canvas, "Languages//Russian");
  Tap(canvas, "Languages//backButton");
  EXPECT_FALSE(screen.IsShown());
  EXPECT_EQ(canvas.Find<engine::Text>("Settings//selectedLanguageText")->text, "Русский");
  EXPECT_EQ(canvas.Find<engine::Text>("Settings//title")->text, "Настройки");
}

TEST_F(LanguagesScreenTest, AButtonBoundToALanguageSwitchesToItFromStartOn) {
  auto& button = canvas.AddChild<engine::Button>("russianButton");
  ButtonLocalization localization(button, GameLanguage::Russian);
  // The first click comes before Start and must change nothing; the same click after Start
  // switches the language.
  button.onClick.Invoke();
  EXPECT_EQ(LocalizationProvider::Language(), GameLanguage::English);
  localization.Start();
  button.onClick.Invoke();
  EXPECT_EQ(LocalizationProvider::Language(), GameLanguage::Russian);
}

}  // namespace
