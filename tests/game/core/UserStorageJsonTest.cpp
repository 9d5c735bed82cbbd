/*
 * Pins the JSON form of the saved record in both directions: ToJsonText writes a UserStorage and
 * UserStorageFromJsonText reads it back. Writing is compared with exact text, and round trips
 * compare whole records, so the two halves must agree. Reading accepts absent, null and unknown
 * members, but a value of the wrong type or range throws SaveFormatError with a message naming the
 * dictionary and key. Writing refuses numbers and resources that could not be read back.
 */
#include "game/core/UserStorageJson.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Puts one entry in each dictionary, so that a member left out by either the writer or the reader
// breaks the comparison.
UserStorage OneOfEach() {
  UserStorage storage;
  storage.intValues["tutorial_Greeting_"] = 1;
  storage.floatValues["_current_event_value_"] = 0.1f;
  storage.stringValues["_current_character_"] = "alice";
  storage.npcParamsValues["npc_params_alice_"] = NPCParamsData{"red_dress"};
  storage.resourcesValues[ResourceType::Money] = 250;
  return storage;
}

TEST(UserStorageJsonTest, OneKeyInEachDictionaryGivesTheWireText) {
  const std::string text = ToJsonText(OneOfEach());

  // The exact text also fixes the member order, the absence of spaces, and that a resource is
  // keyed by its name rather than its number.
  EXPECT_EQ(text,
            R"({"intValues":{"tutorial_Greeting_":1},"floatValues":{"_current_event_value_":0.1},)"
            R"("stringValues":{"_current_character_":"alice"},)"
            R"("npcParamsValues":{"npc_params_alice_":{"itemId":"red_dress"}},"resourcesValues":{"Money":250}})");
  EXPECT_EQ(UserStorageFromJsonText(text), OneOfEach());
}

TEST(UserStorageJsonTest, EmptyRecordWritesEveryMember) {
  EXPECT_EQ(ToJsonText(UserStorage{}),
            R"({"intValues":{},"floatValues":{},"stringValues":{},"npcParamsValues":{},"resourcesValues":{}})");
}

TEST(UserStorageJsonTest, FullRangeRoundTripsExactly) {
  UserStorage storage;
  storage.intValues = {{"min", std::numeric_limits<int32_t>::min()}, {"max", std::numeric_limits<int32_t>::max()}};
  // Edge values for a float: both zeros, the smallest normal and subnormal numbers, and the
  // largest of either sign. 16777217 does not fit in 24 bits of precision and is already 16777216
  // here, so that is the value which must survive.
  const std::vector<float> floats{0.0f, -0.0f, 1.0f / 3.0f, 5.0f, -2.5f, 1e-7f, FLT_MIN, FLT_TRUE_MIN, FLT_MAX,
                                  -FLT_MAX, 16777217.0f, 123456.789f};
  for (std::size_t i = 0; i < floats.size(); ++i) storage.floatValues["f" + std::to_string(i)] = floats[i];
  // The quote, newline and backslash need escaping in JSON, the Cyrillic pair checks text outside
  // ASCII, and an empty key is allowed.
  storage.stringValues = {{"quote", "say \"hi\"\n\\"}, {"ключ", "Привет"}, {"", ""}};
  storage.npcParamsValues = {{"npc_params_bella_", NPCParamsData{""}}};
  storage.resourcesValues = {{ResourceType::Default, 0},   {ResourceType::Money, -3},   {ResourceType::Energy, 20},
                             {ResourceType::Crystals, 5}, {ResourceType::Jackpot, 1}, {ResourceType::EventValue, 2}};

  const UserStorage read = UserStorageFromJsonText(ToJsonText(storage));

  EXPECT_EQ(read, storage);
  // The comparison above treats -0.0 and 0.0 as equal, so the sign of "f1", the second value in
  // the list, needs its own check.
  EXPECT_TRUE(std::signbit(read.floatValues.at("f1")));
}

TEST(UserStorageJsonTest, FloatsAreWrittenInTheirShortestForm) {
  UserStorage storage;
  // Digits must be chosen for float precision: 0.1f widened to double would print as
  // 0.10000000149011612. A whole number keeps its fraction, so 3 is written as 3.0.
  storage.floatValues = {{"a", 0.1f}, {"b", 12.5f}, {"c", 3.0f}, {"d", 1.0f / 3.0f}};
  EXPECT_EQ(ToJsonText(storage),
            R"({"intValues":{},"floatValues":{"a":0.1,"b":12.5,"c":3.0,"d":0.33333334},"stringValues":{},)"
            R"("npcParamsValues":{},"resourcesValues":{}})");
}

// Unwritable values would make the next download unreadable: refuse them instead.
TEST(UserStorageJsonTest, ValuesNoReaderCouldTakeBackAreRefused) {
  UserStorage notFinite;
  // JSON has no literal for NaN.
  notFinite.floatValues["_current_event_value_"] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(ToJsonText(notFinite), SaveFormatError);

  UserStorage unknownResource;
  // Resources are written by name, and this cast value has none.
  unknownResource.resourcesValues[static_cast<ResourceType>(42)] = 1;
  EXPECT_THROW(ToJsonText(unknownResource), SaveFormatError);
}

TEST(UserStorageJsonTest, BrokenUtf8IsReplacedNotFatal) {
  UserStorage storage;
  // The byte 0xFF can never occur in UTF-8, so this string cannot go into JSON as it is.
  storage.stringValues["name"] = "ab\xff";

  const UserStorage read = UserStorageFromJsonText(ToJsonText(storage));

  // EF BF BD is the UTF-8 encoding of U+FFFD, the replacement character. The bad byte is lost but
  // the text around it is kept, and the save stays readable.
  EXPECT_EQ(read.stringValues.at("name"), "ab\xEF\xBF\xBD");
}

TEST(UserStorageJsonTest, MissingAndNullMembersLeaveTheirDictionaryEmpty) {
  EXPECT_EQ(UserStorageFromJsonText("{}"), UserStorage{});
  EXPECT_EQ(UserStorageFromJsonText(R"({"intValues":null,"floatValues":null,"stringValues":null,)"
                                    R"("npcParamsValues":null,"resourcesValues":null})"),
            UserStorage{});

  // A null dictionary and an unknown member such as "version" must not disturb the one that does
  // hold data.
  UserStorage onlyWallet;
  onlyWallet.resourcesValues[ResourceType::Crystals] = 9;
  EXPECT_EQ(UserStorageFromJsonText(R"({"resourcesValues":{"Crystals":9},"intValues":null,"version":3})"),
            onlyWallet);
}

// A float may be written without a fraction or with an exponent, so 2.5e1 reads as 25. An NPC
// record with an absent or null itemId gets an empty one, and extra fields are ignored.
TEST(UserStorageJsonTest, ReadingIsLenientWhereTheValueIsUnambiguous) {
  const UserStorage read = UserStorageFromJsonText(
      R"({"floatValues":{"whole":5,"exp":2.5e1},)"
      R"("npcParamsValues":{"a":{},"b":{"itemId":null},"c":{"itemId":"x","more":1}}})");

  EXPECT_EQ(read.floatValues.at("whole"), 5.0f);
  EXPECT_EQ(read.floatValues.at("exp"), 25.0f);
  EXPECT_EQ(read.npcParamsValues.at("a").itemId, "");
  EXPECT_EQ(read.npcParamsValues.at("b").itemId, "");
  EXPECT_EQ(read.npcParamsValues.at("c").itemId, "x");
}

// A save text that must be refused. The name becomes part of the test's name, so it has to be
// unique and made of letters and digits.
struct BadSave {
  std::string name;
  std::string text;
  std::vector<std::string> mentions;  // parts of the error message
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const BadSave& save, std::ostream* out) { *out << save.name; }

class BadSaveTest : public ::testing::TestWithParam<BadSave> {};

TEST_P(BadSaveTest, ThrowsSaveFormatErrorNamingThePlace) {
  try {
    UserStorageFromJsonText(GetParam().text);
    // Reached when nothing was thrown. An exception of another type is not caught below, and
    // GoogleTest reports it as a failure.
    FAIL() << "expected SaveFormatError";
  } catch (const SaveFormatError& error) {
    // Each part is searched for separately, so the message may be reworded as long as it still
    // names the place.
    for (const auto& part : GetParam().mentions) {
      EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what() << " lacks " << part;
    }
  }
}

// The numeric cases sit just past their limits: 2147483648 and -2147483649 are one step outside
// int32, and 18446744073709551616 is 2 to the power 64. 1e400 does not fit a double and is refused
// as invalid JSON without a key, while 1e39 fits a double but not a float, so its error names the
// key. -3.4028235678e38 lies so little beyond -FLT_MAX that the two agree in their first seven
// digits. An integer written as 5.0 is refused, although a float may be written as 5.
INSTANTIATE_TEST_SUITE_P(
    Saves, BadSaveTest,
    ::testing::Values(
        BadSave{"NotJson", "not json", {"not valid JSON"}},
        BadSave{"Empty", "", {"not valid JSON"}},
        BadSave{"Truncated", R"({"intValues":{"a":1})", {"not valid JSON"}},
        BadSave{"NumberBeyondDouble", R"({"floatValues":{"ev":1e400}})", {"not valid JSON"}},
        BadSave{"TopLevelArray", "[]", {"not a JSON object"}},
        BadSave{"TopLevelNull", "null", {"not a JSON object"}},
        BadSave{"IntAsString", R"({"intValues":{"coins":"5"}})", {"intValues", "coins"}},
        BadSave{"IntWithFraction", R"({"intValues":{"coins":5.5}})", {"intValues", "coins"}},
        BadSave{"IntWrittenAsFloat", R"({"intValues":{"coins":5.0}})", {"intValues", "coins"}},
        BadSave{"IntAboveRange", R"({"intValues":{"coins":2147483648}})", {"intValues", "coins"}},
        BadSave{"IntBelowRange", R"({"intValues":{"coins":-2147483649}})", {"intValues", "coins"}},
        BadSave{"IntBeyond64Bits", R"({"intValues":{"coins":18446744073709551616}})", {"intValues", "coins"}},
        BadSave{"IntNull", R"({"intValues":{"coins":null}})", {"intValues", "coins"}},
        BadSave{"IntBool", R"({"intValues":{"coins":true}})", {"intValues", "coins"}},
        BadSave{"MemberArray", R"({"intValues":[1,2]})", {"intValues"}},
        BadSave{"MemberString", R"({"stringValues":"x"})", {"stringValues"}},
        BadSave{"FloatAsString", R"({"floatValues":{"ev":"0.5"}})", {"floatValues", "ev"}},
        BadSave{"FloatOutOfRange", R"({"floatValues":{"ev":1e39}})", {"floatValues", "ev"}},
        BadSave{"FloatJustAboveRange", R"({"floatValues":{"ev":-3.4028235678e38}})", {"floatValues", "ev"}},
        BadSave{"StringAsNumber", R"({"stringValues":{"lang":1}})", {"stringValues", "lang"}},
        BadSave{"StringNull", R"({"stringValues":{"lang":null}})", {"stringValues", "lang"}},
        BadSave{"NpcParamsAsString", R"({"npcParamsValues":{"alice":"dress"}})", {"npcParamsValues", "alice"}},
        BadSave{"ItemIdAsNumber", R"({"npcParamsValues":{"alice":{"itemId":3}}})",
                {"npcParamsValues", "alice", "itemId"}},
        BadSave{"UnknownResource", R"({"resourcesValues":{"Gold":5}})", {"resourcesValues", "Gold"}},
        BadSave{"ResourceByNumber", R"({"resourcesValues":{"1":5}})", {"resourcesValues", "1"}},
        BadSave{"ResourceAsString", R"({"resourcesValues":{"Money":"5"}})", {"resourcesValues", "Money"}},
        BadSave{"LaterMemberBroken", R"({"intValues":{"a":1},"resourcesValues":{"Money":1.5}})",
                {"resourcesValues", "Money"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
