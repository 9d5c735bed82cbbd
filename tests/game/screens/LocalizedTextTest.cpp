// Localised texts on screen: keys, "{0}" parameters and re-rendering on a language change.
#include "game/screens/LocalizedText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/screens/LocalizationFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks how a key and optional parameters become the string a text passes to its render callback,
// and what makes it render again. ShownText keeps every string it is handed, so the tests compare
// the whole history of renderings and notice a superfluous one as well as a wrong one. The strings
// come from the provider, which the fixture fills with this table before any text is made. "{0}"
// is the first parameter, so "Reward.Bad" with its "{1}" cannot be filled from a single one.
const char* const kTable =
    "key;English;Russian\n"
    "Greeting;Hello;Привет\n"
    "Reward.Got;You got {0};Вы получили {0}\n"
    "Reward.Bad;You got {1};Вы получили {1}\n"
    "Pair;{0} and {1};{0} и {1}\n";

// A text whose renderings are kept, as a text node would show them.
struct ShownText {
  // The callback holds `this`, so the object must stay where it was built. `shown` is declared
  // before `text` so that the list exists before anything can render into it and is destroyed
  // after it.
  explicit ShownText(std::string name) : text(std::move(name), [this](const std::string& t) { shown.push_back(t); }) {}
  std::vector<std::string> shown;
  LocalizedText text;
};

class LocalizedTextTest : public LocalizationFixture {
 protected:
  LocalizedTextTest() { Load({{"texts.csv", kTable}}); }
};

// The trailing space belongs to the message, which the tests compare in full.
const std::string kSeparateCallsAdvice =
    "Error: Try Use SetLocalizationKeyWithParams instead separately set key and param to avoid call Localize twice "
    "(with incompatible key and params) ";

// For `params`, nullopt means no filling is tried and the placeholders stay without an error,
// while an empty list is tried and fails on "{0}".
struct FormatCase {
  std::string name;
  std::string key;
  LocalizedTextBase::Params params;
  std::string shown;
  std::vector<std::string> log;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class FormatTest : public LocalizedTextTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, FillsTheParametersOrShowsTheTextUnfilled) {
  const FormatCase& c = GetParam();
  ShownText reward("rewardText");
  const engine::LogCapture rendering;
  reward.text.LocalizeWithKeyAndParams(c.key, c.params);
  EXPECT_THAT(reward.shown, ElementsAre(c.shown));
  EXPECT_EQ(rendering.Texts(), c.log);
}

// A fill that fails shows the text unfilled and logs two errors: "{1}" with the one parameter "5"
// asks for index 1 of a list of length 1. Inserted values are not scanned again, so a parameter
// "{1}" appears as it is. Surplus parameters are ignored without a log line.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTest,
    ::testing::Values(
        FormatCase{"OneParameter", "Reward.Got", std::vector<std::string>{"5"}, "You got 5", {}},
        FormatCase{"NoParametersLeavesPlaceholders", "Reward.Got", std::nullopt, "You got {0}", {}},
        FormatCase{"ParametersAreNotPatterns", "Reward.Got", std::vector<std::string>{"{1}"}, "You got {1}", {}},
        FormatCase{"UnusedParameters", "Greeting", std::vector<std::string>{"x", "y"}, "Hello", {}},
        FormatCase{"IndexWithoutParameter", "Reward.Bad", std::vector<std::string>{"5"}, "You got {1}",
                   {"Error: FormatException LocalizationKey = Reward.Bad _stringParams = array length = 1: [\"5\", ] "
                    "content = You got {1} object = rewardText",
                    kSeparateCallsAdvice}},
        FormatCase{"EmptyParameterList", "Reward.Got", std::vector<std::string>{}, "You got {0}",
                   {"Error: FormatException LocalizationKey = Reward.Got _stringParams = array length = 0: [] "
                    "content = You got {0} object = rewardText",
                    kSeparateCallsAdvice}},
        FormatCase{"MissingKeyShowsTheKey", "Reward.None", std::vector<std::string>{"5"}, "Reward.None",
                   {"Translation not found: English Reward.None"}}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// Setting the key and then the parameters renders the new key with the old parameters in between;
// setting both at once renders once, and right.
TEST_F(LocalizedTextTest, KeyAndParametersTogetherRenderOnce) {
  ShownText separate("separate");
  ShownText together("together");
  for (ShownText* text : {&separate, &together}) text->text.LocalizeWithKeyAndParams("Reward.Got", {{"5"}});
  const engine::LogCapture changing;

  // The old parameter list {"5"} is still in place, so "{1}" has nothing to take. The text
  // therefore shows "{0} and {1}" and logs the errors, until SetParams renders it a third time.
  separate.text.SetLocalizationKey("Pair");
  separate.text.SetParams({{"cats", "dogs"}});
  together.text.LocalizeWithKeyAndParams("Pair", {{"cats", "dogs"}});

  EXPECT_THAT(separate.shown, ElementsAre("You got 5", "{0} and {1}", "cats and dogs"));
  EXPECT_THAT(together.shown, ElementsAre("You got 5", "cats and dogs"));
  EXPECT_THAT(changing.Texts(), ElementsAre(::testing::HasSubstr("object = separate"), kSeparateCallsAdvice));
}

TEST_F(LocalizedTextTest, StartShowsTheKeysText) {
  ShownText title("title");
  title.text.LocalizeWithKeyAndParams("Greeting", std::nullopt);
  // Setting the key has already rendered once; clearing that leaves only what Start renders.
  title.shown.clear();
  title.text.Start();
  EXPECT_THAT(title.shown, ElementsAre("Hello"));
  EXPECT_EQ(title.text.LocalizationKey(), "Greeting");
}

// Every live text follows a language change at once, parameters included; a destroyed one is
// left alone.
TEST_F(LocalizedTextTest, ALanguageChangeRendersEveryLiveTextAgain) {
  ShownText greeting("greeting");
  ShownText reward("reward");
  greeting.text.SetLocalizationKey("Greeting");
  reward.text.LocalizeWithKeyAndParams("Reward.Got", {{"5"}});
  int goneRenders = 0;
  auto gone = std::make_unique<LocalizedText>("gone", [&](const std::string&) { ++goneRenders; });
  gone->SetLocalizationKey("Greeting");
  // The text rendered once when it got its key. The count must still be 1 after the switch, which
  // shows that destroying it ended its listening.
  gone.reset();
  storageRequests = 0;

  LocalizationProvider::SetLanguage(GameLanguage::Russian);

  EXPECT_THAT(greeting.shown, ElementsAre("Hello", "Привет"));
  EXPECT_THAT(reward.shown, ElementsAre("You got 5", "Вы получили 5"));
  EXPECT_EQ(goneRenders, 1);
  EXPECT_EQ(StoredLanguage(), "Russian");
  EXPECT_EQ(storageRequests, 1);
  EXPECT_THAT(log.Texts(), IsEmpty());
}

}  // namespace
