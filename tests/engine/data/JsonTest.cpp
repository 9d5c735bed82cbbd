/*
 * Pins down how JSON text becomes typed values and, above all, the exact wording of the errors on
 * the way. ErrorOf turns a thrown DataError into its message, so most checks compare strings that
 * start with the source's name. The tests go from parsing text, through its options for quoting
 * and nesting depth, to reading single fields from a parsed record, and end with loading whole
 * files from a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "tests/engine/data/ErrorOf.h"
#include "tests/engine/data/TempDir.h"

namespace engine {
namespace {

// Only a label for the messages: the parser is handed the text itself. Being a constant at
// namespace scope, it can be used in the lambdas below without a capture.
constexpr std::string_view Source = "content/GameSettings.json";

TEST(JsonTest, ParseErrorsNameTheSourceAndPosition) {
  const std::string message = ErrorOf([] { (void)ParseJson("{\n  \"a\": 1,\n  \"b\": }\n", Source); });
  // The third line is two blanks, "b" in quotes, a colon, a blank and then the brace, which makes
  // the brace column 8.
  EXPECT_TRUE(message.starts_with("content/GameSettings.json: parse error at line 3, column 8")) << message;
  // The JSON library starts its messages with its own bracketed tag, which must not reach the
  // reader.
  EXPECT_EQ(message.find("[json.exception"), std::string::npos) << message;
  EXPECT_NE(ErrorOf([] { (void)ParseJson("", Source); }), "");
  EXPECT_EQ(ParseJson(R"({"name": "Ольга"})", Source)["name"], "Ольга");
}

TEST(JsonTest, NumbersBeyondADoubleAreDataErrors) {
  // A double ends near 1.8e308, so a plain integer of 400 digits overflows just as 1e400 does,
  // without any exponent.
  const std::string digits(400, '7');
  const std::string cases[] = {"1e400", "-1e400", digits, "-" + digits, R"({"speed": [1.5, 1e400]})"};
  for (const std::string& text : cases) {
    // Clipped because two of the cases are 400 digits long.
    SCOPED_TRACE(text.substr(0, 32));
    const std::string quoted = ErrorOf([&] { (void)ParseJson(text, Source); });
    EXPECT_TRUE(quoted.starts_with("content/GameSettings.json: number")) << quoted;
    EXPECT_EQ(quoted.find("[json.exception"), std::string::npos) << quoted;
    // Takes the parse function as a parameter so that both JSON types go through the same check. A
    // function pointer carries no default arguments, so the options have to be spelled out.
    const auto unquoted = [&](auto parse) { return ErrorOf([&] { (void)parse(text, Source, {.quoteText = false}); }); };
    // Comparing the whole message, not just its start, shows that no part of the input follows it.
    EXPECT_EQ(unquoted(ParseJson<nlohmann::json>), "content/GameSettings.json: number out of range");
    EXPECT_EQ(unquoted(ParseJson<nlohmann::ordered_json>), "content/GameSettings.json: number out of range");
  }
}

TEST(JsonTest, UnquotedParseErrorsGiveOnlyTheBytePosition) {
  // The text is 17 bytes long and ends inside a string, so the error is found at byte 18, one past
  // the end. The exact match also proves that the unfinished value is not quoted.
  EXPECT_EQ(ErrorOf([] { (void)ParseJson(R"({"token": "SECRET)", Source, {.quoteText = false}); }),
            "content/GameSettings.json: not JSON (parse error at byte 18)");
}

TEST(JsonTest, NestingBeyondTheLimitIsADataError) {
  // Each text is three levels deep. Arrays and objects both count as levels, and so does an
  // innermost container that holds nothing.
  for (const char* text : {"[[[1]]]", "[[[]]]", R"({"a": {"b": {}}})"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ErrorOf([&] { (void)ParseJson(text, Source, {.maxDepth = 2}); }),
              "content/GameSettings.json: nested deeper than 2 levels");
    // The limit is inclusive: three levels pass with maxDepth 3 and fail with 2.
    EXPECT_EQ(ParseJson(text, Source, {.maxDepth = 3}), nlohmann::json::parse(text));
  }
}

TEST(JsonTest, RequireFieldReadsTypedValues) {
  const nlohmann::json record = ParseJson(
      R"({"maxValueEnergy": 25, "speed": 1.5, "whole": 3, "enabled": true, "title": "Привет", "prices": [1, 2]})",
      Source);
  EXPECT_EQ(RequireField<int>(record, "maxValueEnergy", Source), 25);
  EXPECT_DOUBLE_EQ(RequireField<double>(record, "speed", Source), 1.5);
  // A number written without a decimal point is still accepted for a floating-point field; the
  // reverse, 1.5 for an int, is an error in the next test.
  EXPECT_FLOAT_EQ(RequireField<float>(record, "whole", Source), 3.0f);
  EXPECT_TRUE(RequireField<bool>(record, "enabled", Source));
  EXPECT_EQ(RequireField<std::string>(record, "title", Source), "Привет");
  EXPECT_EQ(RequireField<std::vector<int>>(record, "prices", Source), (std::vector<int>{1, 2}));
  // Asking for the JSON type itself hands back the value unconverted, here the array with its two
  // elements.
  EXPECT_EQ(RequireField<nlohmann::json>(record, "prices", Source).size(), 2u);
}

TEST(JsonTest, RequireFieldNamesTheFileAndField) {
  struct Case {
    std::string json;
    std::string expected;
    // Every reader returns text, whatever type it asks for, so that one table can hold them all.
    // Lambdas convert to this plain function pointer only while they capture nothing.
    std::string (*read)(const nlohmann::json&);
  };
  const auto readInt = [](const nlohmann::json& j) {
    return std::to_string(RequireField<int>(j, "maxValueEnergy", Source));
  };
  const auto readUnsigned = [](const nlohmann::json& j) {
    return std::to_string(RequireField<unsigned>(j, "maxValueEnergy", Source));
  };
  const auto readBool = [](const nlohmann::json& j) {
    return std::to_string(RequireField<bool>(j, "maxValueEnergy", Source));
  };
  const auto readString = [](const nlohmann::json& j) {
    return RequireField<std::string>(j, "maxValueEnergy", Source);
  };
  const auto readList = [](const nlohmann::json& j) {
    return std::to_string(RequireField<std::vector<int>>(j, "maxValueEnergy", Source).size());
  };
  // Types are matched strictly: 1.5 is not truncated, "25" is not parsed, and true and 1 do not
  // stand for each other. A number of the right kind is then checked against the target's range:
  // 3000000000 is above the int maximum of 2147483647, and -1 does not fit an unsigned. A wrong
  // element inside a list is reported under the field's name, with no element index.
  for (const Case& c : std::vector<Case>{
           {R"({"maxValueEnergy": 1.5})", "content/GameSettings.json: field 'maxValueEnergy': expected integer",
            readInt},
           {R"({"maxValueEnergy": "25"})", "content/GameSettings.json: field 'maxValueEnergy': expected integer",
            readInt},
           {R"({"maxValueEnergy": true})", "content/GameSettings.json: field 'maxValueEnergy': expected integer",
            readInt},
           {R"({"maxValueEnergy": 3000000000})",
            "content/GameSettings.json: field 'maxValueEnergy': value 3000000000 out of range", readInt},
           {R"({"maxValueEnergy": -1})", "content/GameSettings.json: field 'maxValueEnergy': value -1 out of range",
            readUnsigned},
           {R"({"energy": 25})", "content/GameSettings.json: field 'maxValueEnergy': missing", readInt},
           {R"({"maxValueEnergy": 1})", "content/GameSettings.json: field 'maxValueEnergy': expected boolean",
            readBool},
           {R"({"maxValueEnergy": 5})", "content/GameSettings.json: field 'maxValueEnergy': expected string",
            readString},
           {R"([1, 2])", "content/GameSettings.json: expected an object holding field 'maxValueEnergy'", readInt},
           {R"({"maxValueEnergy": [1, "x"]})",
            "content/GameSettings.json: field 'maxValueEnergy': type must be number, but is string", readList},
       }) {
    // Parsed with the library directly, so a failure here points at RequireField and not at
    // ParseJson.
    const nlohmann::json json = nlohmann::json::parse(c.json);
    EXPECT_EQ(ErrorOf([&] { (void)c.read(json); }), c.expected) << c.json;
  }
}

TEST(JsonTest, OptionalFieldFallsBackOnlyWhenAbsent) {
  const nlohmann::json record = nlohmann::json::parse(R"({"set": 4, "empty": null, "wrong": "x"})");
  EXPECT_EQ(OptionalField<int>(record, "set", Source, 9), 4);
  EXPECT_EQ(OptionalField<int>(record, "absent", Source, 9), 9);
  // An explicit null counts as absent and gives the fallback, whereas a value of the wrong type
  // still throws, so a typing mistake in the data is not hidden by the default.
  EXPECT_EQ(OptionalField<int>(record, "empty", Source, 9), 9);
  EXPECT_EQ(ErrorOf([&] { (void)OptionalField<int>(record, "wrong", Source, 9); }),
            "content/GameSettings.json: field 'wrong': expected integer");
}

TEST(JsonTest, LoadJsonFileNamesTheFile) {
  TempDir dir;
  const auto missing = dir / "Missing.json";
  EXPECT_TRUE(ErrorOf([&] { (void)LoadJsonFile(missing); }).starts_with(missing.string() + ": cannot open file"));

  const auto broken = dir / "Broken.json";
  std::ofstream(broken) << "{\"a\": [1, 2}";
  EXPECT_TRUE(ErrorOf([&] { (void)LoadJsonFile(broken); }).starts_with(broken.string() + ": parse error at line 1"));

  const auto good = dir / "Good.json";
  std::ofstream(good) << R"({"a": [1, 2]})";
  EXPECT_EQ(LoadJsonFile(good)["a"][1], 2);
}

}  // namespace
}  // namespace engine
