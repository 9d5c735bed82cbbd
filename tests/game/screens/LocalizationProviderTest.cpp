// The translation tables: the file format, the lookups' fallbacks and the current language.
#include "game/screens/LocalizationProvider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/screens/LocalizationExtension.h"
#include "tests/game/screens/LocalizationFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Feeds small in-memory tables to the provider and checks what parsing keeps and logs, what a
// lookup returns when something is absent, and which language is current after starting and after
// switching. The first three groups are driven by case structs that pair an input with the exact
// log lines expected, so a changed message or an extra warning fails a case as surely as a wrong
// text. The order in each body matters: stored values and listeners are set up before Load,
// because Load both parses the tables and applies the language. The provider's state is static, so
// every test relies on the base fixture's reset.
struct Text {
  GameLanguage lang;
  std::string key;
  std::string text;
};

struct ParseCase {
  std::string name;
  std::vector<LocalizationFile> files;
  std::vector<GameLanguage> languages{};  // as the tables list them
  std::vector<Text> texts{};              // each found as it is, with nothing logged
  std::vector<Text> absent{};             // keys the language must not have (`text` unused)
  std::vector<std::string> log{};         // everything parsing logs, in order
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

// Takes WithParamInterface and not TestWithParam, because the latter would bring in a second
// ::testing::Test base beside the fixture's.
class ParseTest : public LocalizationFixture, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, ReadsTheTables) {
  const ParseCase& c = GetParam();
  // Parsing trims the header's names but not keys or texts: " Russian " names a language, while "
  // Hi there " keeps both spaces. A byte order mark before the header and a carriage return at a
  // line's end are dropped, and a backslash followed by n in a text becomes a line break.
  Load(c.files);
  EXPECT_EQ(log.Texts(), c.log);
  EXPECT_EQ(LocalizationProvider::GetAvaliableLanguages(), c.languages);

  // Opened only after the parsing log has been compared, so it holds nothing but the lookups'
  // warnings: none for the texts that exist, then one for each absent key.
  const engine::LogCapture lookups;
  for (const Text& text : c.texts) {
    EXPECT_EQ(LocalizationProvider::GetText(text.key, text.lang), text.text) << text.key;
  }
  EXPECT_THAT(lookups.Texts(), IsEmpty());
  for (const Text& text : c.absent) {
    // An absent entry comes back as its own key. The exact warning matters, since a key with a
    // blank cell gives a different one.
    EXPECT_EQ(LocalizationProvider::GetText(text.key, text.lang), text.key);
    EXPECT_TRUE(lookups.Contains("Translation not found: " + std::string(ToString(text.lang)) + " " + text.key));
  }
}

constexpr GameLanguage En = GameLanguage::English;
constexpr GameLanguage Ru = GameLanguage::Russian;

// Cells are matched to languages by column. In ShortAndLongLines, "Extra" and "More" lie beyond
// the header and are dropped, "Short;Only" fills English alone, and "Lonely" has no cell and makes
// no entry. A skipped column keeps its place, so after "Klingon" the Russian text is still read
// from the fourth cell. Duplicates are judged per language: "Hello;One;Один" followed by
// "Hello;Two" replaces the English text, keeps the Russian one and logs a single error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTest,
    ::testing::Values(
        ParseCase{"HeaderAndEntry", {{"a.csv", "key;English;Russian\nHello;Hi;Privet\n"}}, {En, Ru},
                  {{En, "Hello", "Hi"}, {Ru, "Hello", "Privet"}}},
        ParseCase{"EscapedLineBreak", {{"a.csv", "key;English\nTwo;Line one\\nLine two\\n\n"}}, {En},
                  {{En, "Two", "Line one\nLine two\n"}}},
        ParseCase{"ShortAndLongLines",
                  {{"a.csv", "key;English;Russian\n\nLonely\nHello;Hi;Privet;Extra;More\nShort;Only"}},
                  {En, Ru},
                  {{En, "Hello", "Hi"}, {Ru, "Hello", "Privet"}, {En, "Short", "Only"}},
                  {{Ru, "Short", ""}, {En, "Lonely", ""}}},
        ParseCase{"TrimmedHeaderAndWindowsLineEnds",
                  {{"a.csv", "key ; English\t;  Russian \r\nHello;Hi;Privet\r\nLast;A;B"}},
                  {En, Ru},
                  {{En, "Hello", "Hi"}, {Ru, "Hello", "Privet"}, {Ru, "Last", "B"}}},
        ParseCase{"TextsKeepTheirSpaces", {{"a.csv", "key;English\nPadded; Hi there \n"}}, {En},
                  {{En, "Padded", " Hi there "}}, {{En, "Padded ", ""}}},
        ParseCase{"ByteOrderMark", {{"a.csv", "\xEF\xBB\xBFkey;Russian\nHello;Privet\n"}}, {Ru},
                  {{Ru, "Hello", "Privet"}}},
        ParseCase{"CyrillicKeysAndTexts",
                  {{"a.csv", "ключ;Russian;English\nПривет;Здравствуйте, мир!;Hello, world!\n"}},
                  {Ru, En},
                  {{Ru, "Привет", "Здравствуйте, мир!"}, {En, "Привет", "Hello, world!"}}},
        ParseCase{"KeysAreCaseSensitive", {{"a.csv", "key;English\nhello;lower\nHello;upper\n"}}, {En},
                  {{En, "hello", "lower"}, {En, "Hello", "upper"}}, {{En, "HELLO", ""}}},
        ParseCase{"TrailingSeparatorNamesNoLanguage", {{"a.csv", "key;English;\nHello;Hi;\n"}}, {En},
                  {{En, "Hello", "Hi"}}},
        ParseCase{"HeaderOnly", {{"a.csv", "key;English;Russian"}}, {En, Ru}, {}, {{En, "key", ""}}},
        ParseCase{"NoFiles", {}, {}},
        ParseCase{"LanguagesInTheOrderFirstMet",
                  {{"a.csv", "key;Russian\nA;А\n"}, {"b.csv", "key;English;Russian\nB;Bee;Бэ\n"}},
                  {Ru, En},
                  {{Ru, "A", "А"}, {En, "B", "Bee"}, {Ru, "B", "Бэ"}},
                  {{En, "A", ""}}},
        ParseCase{"UnknownHeaderLanguageIsSkipped",
                  {{"words.csv", "key;English;Klingon;Russian\nHello;Hi;nuqneH;Privet\n"}},
                  {En, Ru},
                  {{En, "Hello", "Hi"}, {Ru, "Hello", "Privet"}},
                  {},
                  {"Unknown language name \"Klingon\" in Localization/words.csv: the column is skipped"}},
        ParseCase{"FileOfUnknownLanguagesOnly",
                  {{"a.csv", "key;English\nHello;Hi\n"}, {"b.csv", "key;Klingon\nHello;nuqneH\nBye;Qapla'\n"}},
                  {En},
                  {{En, "Hello", "Hi"}},
                  {{En, "Bye", ""}},
                  {"Unknown language name \"Klingon\" in Localization/b.csv: the column is skipped"}},
        ParseCase{"DuplicateKeyAcrossFilesLaterWins",
                  {{"a.csv", "key;English\nHello;First\n"}, {"b.csv", "key;English;Russian\nHello;Second;Privet\n"}},
                  {En, Ru},
                  {{En, "Hello", "Second"}, {Ru, "Hello", "Privet"}},
                  {},
                  {"Error: Duplicate localization key:Hello    (Localization)"}},
        ParseCase{"DuplicateKeyInOneFile",
                  {{"a.csv", "key;English;Russian\nHello;One;Один\nHello;Two\n"}},
                  {En, Ru},
                  {{En, "Hello", "Two"}, {Ru, "Hello", "Один"}},
                  {},
                  {"Error: Duplicate localization key:Hello    (Localization)"}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// One lookup with the text it shows and the exact log; with `initialized` false no table is loaded
// at all.
struct LookupCase {
  std::string name;
  bool initialized;
  std::string key;
  GameLanguage lang;
  std::string shown;
  std::vector<std::string> log;
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class LookupTest : public LocalizationFixture, public ::testing::WithParamInterface<LookupCase> {};

// Missing texts never fail: the key stands in, with a warning saying what was missing.
TEST_P(LookupTest, FallsBackToTheKey) {
  const LookupCase& c = GetParam();
  // "Blank;" has an English cell that is empty, so the key exists without a text, which is not the
  // same as a missing key. Russian has no column here and therefore no table.
  if (c.initialized) Load({{"a.csv", "key;English\nHello;Hi\nBlank;\n"}});
  const engine::LogCapture lookup;
  EXPECT_EQ(LocalizationProvider::GetText(c.key, c.lang), c.shown);
  EXPECT_EQ(lookup.Texts(), c.log);
}

// The warnings tell three failures apart: no table for the language, no such key in it, and a key
// with an empty text. Before Initialize even English has no table, so it gives the first of them.
// An empty key is no failure: it returns an empty text and logs nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookupTest,
    ::testing::Values(LookupCase{"Found", true, "Hello", En, "Hi", {}},
                      LookupCase{"EmptyKey", true, "", En, "", {}},
                      LookupCase{"LanguageWithoutTable", true, "Hello", Ru, "Hello",
                                 {"Language key not found: Russian"}},
                      LookupCase{"MissingKey", true, "Bye", En, "Bye", {"Translation not found: English Bye"}},
                      LookupCase{"EmptyText", true, "Blank", En, "Blank", {"Translation text is empty: English Blank"}},
                      LookupCase{"BeforeInitialize", false, "Hello", En, "Hello", {"Language key not found: English"}}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

// A `stored` of nullopt means that the save has no entry, while "" is an entry that is present but
// empty; both lead to English without a warning.
struct StartCase {
  std::string name;
  std::optional<std::string> stored;
  GameLanguage language;
  std::vector<std::string> log;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class StartLanguageTest : public LocalizationFixture, public ::testing::WithParamInterface<StartCase> {};

// The stored choice is applied and announced, but only read: starting never writes the save.
TEST_P(StartLanguageTest, AppliesTheStoredLanguage) {
  const StartCase& c = GetParam();
  // The entry has to be in the save before Load, because initialising is what reads it.
  if (c.stored) StoreLanguage(*c.stored);
  int changes = 0;
  // Listening starts before initialisation, so its announcement is counted. One change is expected
  // even where English simply stays current.
  const engine::Subscription listening = LocalizationProvider::OnLocalizationChanged([&] { ++changes; });

  Load({{"a.csv", "key;English;Russian\nHello;Hi;Privet\n"}});

  EXPECT_EQ(LocalizationProvider::Language(), c.language);
  EXPECT_EQ(LocalizationExtension::Localize("Hello"), c.language == Ru ? "Privet" : "Hi");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(storageRequests, 0);
  // A name that is not recognised is left in the save as it was, although English is used in its
  // place.
  EXPECT_EQ(StoredLanguage(), c.stored);
  EXPECT_EQ(log.Texts(), c.log);
}

// Names must match exactly, so "russian" is as unknown as "Klingon"; each gives one warning
// quoting the name as stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartLanguageTest,
    ::testing::Values(
        StartCase{"NothingStored", std::nullopt, En, {}},
        StartCase{"EmptyStored", "", En, {}},
        StartCase{"Russian", "Russian", Ru, {}},
        StartCase{"UnknownName", "Klingon", En,
                  {"Unknown language name \"Klingon\" in the save (current.language): English is used"}},
        StartCase{"NamesAreCaseSensitive", "russian", En,
                  {"Unknown language name \"russian\" in the save (current.language): English is used"}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

class LanguageSwitchTest : public LocalizationFixture {};

TEST_F(LanguageSwitchTest, SavesTheNameOnceAndTellsEveryListenerUntilItLeaves) {
  Load({{"a.csv", "key;English;Russian\nHello;Hi;Privet\n"}});
  std::vector<std::string> heard;
  const engine::Subscription first = LocalizationProvider::OnLocalizationChanged([&] { heard.push_back("first"); });
  engine::Subscription second = LocalizationProvider::OnLocalizationChanged([&] { heard.push_back("second"); });

  LocalizationProvider::SetLanguage(Ru);
  EXPECT_EQ(LocalizationProvider::Language(), Ru);
  EXPECT_EQ(StoredLanguage(), "Russian");
  // The request is counted per switch, not per listener: two listeners hear the change, but the
  // save is asked for once.
  EXPECT_EQ(storageRequests, 1);
  EXPECT_THAT(heard, ElementsAre("first", "second"));
  EXPECT_EQ(LocalizationExtension::Localize("Hello"), "Privet");

  // Once disposed, the second listener is silent, so the next switch adds only another "first" to
  // the list.
  second.Dispose();
  LocalizationProvider::SetLanguage(En);
  EXPECT_EQ(StoredLanguage(), "English");
  EXPECT_EQ(storageRequests, 2);
  EXPECT_THAT(heard, ElementsAre("first", "second", "first"));
}

// Until loading initialises localisation there is no save to write to; the choice still applies.
TEST_F(LanguageSwitchTest, BeforeInitializeTheChoiceIsNotSaved) {
  // Initialize is what gives the provider its bus, and the fixture has only reset it so far, so no
  // storage request can go out from here.
  LocalizationProvider::SetLanguage(Ru);
  EXPECT_EQ(LocalizationProvider::Language(), Ru);
  EXPECT_EQ(StoredLanguage(), std::nullopt);
  EXPECT_EQ(storageRequests, 0);
}

}  // namespace
