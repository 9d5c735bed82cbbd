// The shipped translations, reading them from the content folder, the authored localisation
// record, and localisation during loading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/di/Registry.h"
#include "engine/time/ManualFrameLoop.h"
#include "game/core/CoreMessages.h"
#include "game/screens/LocalizationExtension.h"
#include "game/screens/LocalizationSO.h"
#include "game/startup/PreLoader.h"
#include "game/startup/SettingsInstaller.h"
#include "game/core/StartupMessages.h"
#include "tests/engine/data/TempDir.h"
#include "tests/game/screens/LocalizationFixture.h"
#include "tests/game/support/ContentCopy.h"
#include "tests/game/support/GameHarness.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Works at three depths: the shipped tables are read and looked up directly, a private copy of the
// settings goes through SettingsInstaller, and the last tests run first a PreLoader and then a
// whole game harness. The rule behind them is a hand-over in two steps: the provider receives the
// files as plain text and parses them only when Initialize is called with a bus. Tests that need
// altered content write it to a temporary folder or to the copy, so the shipped folder is only
// read.
const fs::path kShipped = fs::path(HEARTLINE_CONTENT_DIR) / "Localization";

class ShippedTranslationsTest : public LocalizationFixture {};

// What the boot, the settings and the language screens show, in every shipped language.
TEST_F(ShippedTranslationsTest, HoldEveryTextTheBootAndSettingsShowInBothLanguages) {
  Load(LocalizationProvider::ReadLocalizationFiles(kShipped));
  // The fixture has captured the log since before the load, so a duplicate key or an unknown
  // language column in the shipped files fails here.
  EXPECT_THAT(log.Texts(), IsEmpty());
  ASSERT_THAT(LocalizationProvider::GetAvaliableLanguages(), ElementsAre(GameLanguage::English, GameLanguage::Russian));

  // A second capture keeps the warnings of the lookups apart from those of parsing.
  const engine::LogCapture lookups;
  for (const char* key : {"LoadingScreen.Title", "SignIn.Title", "SignIn.Message", "SignIn.RepeatButton",
                          "InternetConnection.Title", "InternetConnection.Message", "PrivacyPopup.Title",
                          "PrivacyPopup.Message", "PrivacyPopup.AcceptButton", "PrivacyPopup.PrivacyPolicyButton",
                          "PrivacyPopup.TermsOfServiceButton", "SettingsScreen.Title", "SettingsScreen.Sounds",
                          "SettingsScreen.Music", "SettingsScreen.Language", "SettingsScreen.PrivacyPolicy",
                          "SettingsScreen.TermsOfService", "SettingsScreen.Back", "LanguageScreen.Title",
                          "LanguageScreen.LanguageButton.English", "LanguageScreen.LanguageButton.Russian"}) {
    for (const GameLanguage lang : LocalizationProvider::GetAvaliableLanguages()) {
      // GetText answers with the key itself when a text is missing or empty, so any other result
      // is a real translation. The language in the message tells which column failed.
      EXPECT_NE(LocalizationProvider::GetText(key, lang), key) << ToString(lang);
    }
  }
  EXPECT_THAT(lookups.Texts(), IsEmpty());
  EXPECT_EQ(LocalizationProvider::GetText("SettingsScreen.Title", GameLanguage::Russian), "Настройки");
}

// With no quoting, a stray ';' in a text would silently cut it short: every line has exactly the
// header's cells.
TEST(ShippedTranslationFilesTest, EveryLineHasOneCellPerLanguage) {
  const auto files = LocalizationProvider::ReadLocalizationFiles(kShipped);
  ASSERT_FALSE(files.empty());
  for (const LocalizationFile& file : files) {
    std::istringstream lines(file.text);
    std::string line;
    std::getline(lines, line);
    // The header sets the measure: "key;English;Russian" has two separators, so a line with one (a
    // missing cell) fails just as a line with three does.
    const auto cells = std::ranges::count(line, ';');
    for (int number = 2; std::getline(lines, line); ++number) {
      EXPECT_EQ(std::ranges::count(line, ';'), cells) << file.name << " line " << number << ": " << line;
    }
  }
}

TEST(ReadLocalizationFilesTest, ReadsTheCsvFilesInNameOrder) {
  engine::TempDir dir;
  // b.csv is written first so that name order cannot come from creation order by chance. Each
  // stream is a temporary that closes at the end of its statement, which puts the text on disk
  // before the folder is read.
  std::ofstream(dir / "b.csv") << "key;English\nB;Bee\n";
  std::ofstream(dir / "a.csv") << "key;English\nA;Ay\n";
  std::ofstream(dir / "README.md") << "not a table";
  // A folder with the right extension must be passed over like the README with the wrong one.
  fs::create_directories(dir / "sub.csv");

  const auto files = LocalizationProvider::ReadLocalizationFiles(dir.Path());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].name, "a.csv");
  EXPECT_EQ(files[0].text, "key;English\nA;Ay\n");
  EXPECT_EQ(files[1].name, "b.csv");
  // A folder that does not exist gives an empty list, not an exception.
  EXPECT_TRUE(LocalizationProvider::ReadLocalizationFiles(dir / "missing").empty());
}

// A private content folder with the shipped settings, whose localisation record a test rewrites.
class LocalizationContent {
 public:
  LocalizationContent() {
    // The record's "file" fields must name existing files, so both are created here; a broken case
    // then fails for its own reason and not for want of a dialogue file.
    dir.Write("Dialogue/English.xml", "<dialogue/>");
    dir.Write("Dialogue/Russian.xml", "<dialogue/>");
  }

  void WriteRecord(const std::string& json) const { dir.Write("Settings/LocalizationSO.json", json); }

  // Although declared last, this member is built before the constructor's body runs, which already
  // writes into it.
  ContentCopy dir{"Settings"};
};

class LocalizationRecordTest : public LocalizationFixture {};

TEST_F(LocalizationRecordTest, IsBoundWithTheTranslationFilesHandedToTheProvider) {
  LocalizationContent content;
  content.WriteRecord(R"({"translate": [{"lang": "English", "file": "Dialogue/English.xml"},
                                        {"lang": "Russian", "file": "Dialogue/Russian.xml"}]})");
  // An output stream does not create folders, so the folder has to exist before Words.csv is
  // written.
  fs::create_directories(content.dir / "Localization");
  std::ofstream(content.dir / "Localization/Words.csv") << "key;English\nHello;Hi\n";

  engine::Registry registry;
  // The installer is a temporary and gone after this statement, yet the record is resolved below,
  // so the binding must not depend on the installer staying alive.
  SettingsInstaller(content.dir.Path()).InstallBindings(registry);

  const auto& record = registry.Resolve<LocalizationSO>();
  ASSERT_EQ(record.translate.size(), 2u);
  EXPECT_EQ(record.translate[0].lang, GameLanguage::English);
  EXPECT_EQ(record.translate[0].file, "Dialogue/English.xml");
  EXPECT_EQ(record.translate[1].lang, GameLanguage::Russian);
  EXPECT_EQ(record.translate[1].file, "Dialogue/Russian.xml");
  EXPECT_EQ(LocalizationExtension::Localize("Hello"), "Hello");  // parsed only once loading initialises
  LocalizationProvider::Initialize(bus);
  EXPECT_EQ(LocalizationExtension::Localize("Hello"), "Hi");
}

// One faulty record and the fragments its error must contain besides the file name, which is
// checked for every case.
struct BrokenRecord {
  std::string name;
  std::string json;                   // empty: the file is removed
  std::vector<std::string> expected;  // parts of the error message
};

// GoogleTest finds this by name when it prints a parameter; without it a failure would show the
// struct as raw bytes.
void PrintTo(const BrokenRecord& broken, std::ostream* out) { *out << broken.name; }

class BrokenRecordTest : public ::testing::TestWithParam<BrokenRecord> {};

TEST_P(BrokenRecordTest, StopsStartUpNamingFileAndField) {
  const BrokenRecord& broken = GetParam();
  LocalizationContent content;
  if (broken.json.empty()) {
    fs::remove(content.dir / "Settings/LocalizationSO.json");
  } else {
    content.WriteRecord(broken.json);
  }
  try {
    // The record is checked in the constructor, so InstallBindings is not needed to provoke the
    // error. If nothing is thrown, FAIL ends the test, and an exception of another type passes the
    // handler and is reported as a failure by GoogleTest.
    SettingsInstaller installer(content.dir.Path());
    FAIL() << "loaded a broken record";
  } catch (const engine::DataError& error) {
    EXPECT_THAT(error.what(), HasSubstr("LocalizationSO.json"));
    for (const std::string& part : broken.expected) EXPECT_THAT(error.what(), HasSubstr(part));
  }
}

// Each case breaks one thing. In DialogueFileNotShipped the first entry is valid, so the error
// must name index 1; in TwoFilesForOneLanguage both files exist, which leaves the repeated
// language as the only fault. The names become part of the test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenRecordTest,
    ::testing::Values(
        BrokenRecord{"MissingFile", "", {}},
        BrokenRecord{"MissingList", "{}", {"'translate'", "missing"}},
        BrokenRecord{"UnknownLanguage", R"({"translate": [{"lang": "Klingon", "file": "Dialogue/English.xml"}]})",
                     {"translate[0]", "'lang'", "Klingon"}},
        BrokenRecord{"DialogueFileNotShipped",
                     R"({"translate": [{"lang": "English", "file": "Dialogue/English.xml"},
                                       {"lang": "Russian", "file": "Dialogue/Missing.xml"}]})",
                     {"translate[1]", "'file'", "Dialogue/Missing.xml"}},
        BrokenRecord{"TwoFilesForOneLanguage",
                     R"({"translate": [{"lang": "Russian", "file": "Dialogue/English.xml"},
                                       {"lang": "Russian", "file": "Dialogue/Russian.xml"}]})",
                     {"'translate'", "Russian"}}),
    [](const ::testing::TestParamInfo<BrokenRecord>& info) { return info.param.name; });

// Loading a scene completes at once without doing anything, so the loader can be run with no
// scenes at all.
class NoSceneLoader : public SceneLoader {
 public:
  engine::Routine LoadSceneAsync(std::string) override { co_return; }
  void UnloadScene(const std::string&) override {}
};

class LoadingLocalizationTest : public LocalizationFixture {};

// Loading initialises localisation from the installed save before any service reads its state.
TEST_F(LoadingLocalizationTest, TheStoredLanguageIsCurrentWhenServicesReadTheSave) {
  // The files are only handed over here, not initialised through the fixture's Load, because the
  // PreLoader has to do that itself for the test to mean anything.
  LocalizationProvider::SetLocalizationFiles(LocalizationProvider::ReadLocalizationFiles(kShipped));
  engine::ManualClock clock;
  engine::ManualFrameLoop loop{clock};
  engine::Registry registry;
  NoSceneLoader scenes;
  const std::vector<NpcSettings> none;
  AudioDataProvider audioData(bus);
  PreLoader preLoader(bus, loop, scenes);
  preLoader.Construct(registry, none, audioData);
  std::string titleWhenSavesRead;
  // Records what a service would see at the moment it is told to read the save. Before
  // initialisation this would be the bare key, and with the default language the English title, so
  // only the Russian title shows that both the tables and the stored choice were in place.
  const engine::Subscription reading = bus.Subscribe<LoadSavesReques>(
      [&](const LoadSavesReques&) { titleWhenSavesRead = LocalizationExtension::Localize("SettingsScreen.Title"); });

  preLoader.Start();
  bus.Publish(DateTimeLoaderMessage{.isSucces = true});
  loop.Advance(1.0);
  // The save is filled before ServerDataLoadedRequest announces it, as the language is to be taken
  // from the installed data.
  StoreLanguage("Russian");  // the downloaded save is installed, a returning player's
  UserStaticStorage::Current()->intValues["_audio_status_"] = 1;
  UserStaticStorage::Current()->intValues["_music_status_"] = 1;
  bus.Publish(ServerDataLoadedRequest{});
  bus.Publish(ShopItemsLoadedRequest{});
  loop.Advance(1.0);

  EXPECT_EQ(titleWhenSavesRead, "Настройки");
  EXPECT_EQ(LocalizationProvider::Language(), GameLanguage::Russian);
  EXPECT_EQ(storageRequests, 0);  // applying the stored language writes nothing
}

// The player's choice travels with the save: a new run on the same player starts in it.
TEST_F(LoadingLocalizationTest, AChosenLanguageIsTheNextRunsLanguage) {
  GameHarness harness;
  harness.Boot();
  // The popup serves as the sign that loading has got past initialising localisation; a language
  // chosen before that would apply but not be saved.
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  // Starting from English shows that the Russian found after the restart comes from the choice
  // made in between.
  EXPECT_EQ(LocalizationProvider::Language(), GameLanguage::English);
  LocalizationProvider::SetLanguage(GameLanguage::Russian);
  ASSERT_TRUE(harness.Quit());

  harness.Restart();
  ASSERT_TRUE(harness.WaitFor<ShowPrivacyPolicyPopup>());
  EXPECT_EQ(LocalizationProvider::Language(), GameLanguage::Russian);
  EXPECT_EQ(LocalizationExtension::Localize("PrivacyPopup.AcceptButton"), "Принять");
}

}  // namespace
