/*
 * Checks how a policy is read from JSON, as text or from a file, and written back. Fields that are
 * given replace the defaults of sim::Policy, while bad input throws an engine::DataError naming
 * its source. ParsePolicy gets that name as its second argument, so the tests can pass made-up
 * file names with literal text.
 */
#include "tools/sim/PolicyReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/data/DataError.h"

namespace {

// Gives the message of the DataError, or "no error" when the text is accepted, so a wrongly
// accepted policy fails the comparison with a readable value. Exceptions of other types pass
// through and fail the test.
std::string ErrorOf(const std::string& text) {
  try {
    sim::ParsePolicy(text, "casual.json");
  } catch (const engine::DataError& error) {
    return error.what();
  }
  return "no error";
}

TEST(PolicyReader, FieldsLeftOutKeepTheirDefaults) {
  const sim::Policy policy = sim::ParsePolicy(R"({"sessionsPerDay": 5, "spin": false, "returnChance": 0.5})", "p.json");
  sim::Policy expected;
  expected.sessionsPerDay = 5;
  expected.spin = false;
  expected.returnChance = 0.5;
  EXPECT_EQ(policy, expected);
  EXPECT_EQ(sim::ParsePolicy("{}", "p.json"), sim::Policy{});
}

TEST(PolicyReader, ABadFieldIsNamedWithItsFile) {
  // Numbers are neither rounded nor converted: 2.5 and "3" are refused as counts, and 5.0 as a bet
  // although 5 is one. 18446744073709551615 is the largest unsigned 64-bit value, which must not
  // slip into the range by wrapping when narrowed. A misspelt field is an error too, rather than
  // being ignored.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"sessionsPerDay": 0})", "casual.json: field 'sessionsPerDay': must be a whole number from 1 to 24"},
      {R"({"sessionsPerDay": 25})", "casual.json: field 'sessionsPerDay': must be a whole number from 1 to 24"},
      {R"({"sessionsPerDay": 2.5})", "casual.json: field 'sessionsPerDay': must be a whole number from 1 to 24"},
      {R"({"sessionsPerDay": "3"})", "casual.json: field 'sessionsPerDay': must be a whole number from 1 to 24"},
      {R"({"sessionsPerDay": 18446744073709551615})",
       "casual.json: field 'sessionsPerDay': must be a whole number from 1 to 24"},
      {R"({"spinUntilEnergyBelow": -1})", "casual.json: field 'spinUntilEnergyBelow': must be a whole number from 0 to 1000"},
      {R"({"returnChance": 1.5})", "casual.json: field 'returnChance': must be a number from 0 to 1"},
      {R"({"returnChance": true})", "casual.json: field 'returnChance': must be a number from 0 to 1"},
      {R"({"sessionMinutes": 0.5})", "casual.json: field 'sessionMinutes': must be a number from 1 to 240"},
      {R"({"spin": 1})", "casual.json: field 'spin': must be true or false"},
      {R"({"claimOffers": "yes"})", "casual.json: field 'claimOffers': must be true or false"},
      {R"({"bet": 4})", "casual.json: field 'bet': must be one of the wheel's bets: 1, 2, 3, 5, 7, 10"},
      {R"({"bet": 5.0})", "casual.json: field 'bet': must be one of the wheel's bets: 1, 2, 3, 5, 7, 10"},
      {R"({"sessionPerDay": 3})", "casual.json: field 'sessionPerDay': not a policy field (the fields: bet, "},
      {R"([])", "casual.json: expected a JSON object of policy fields"},
      {R"({"spin": tru)", "casual.json: parse error"},
  };
  // Only the start of the message is compared, which leaves open the rest of the field list and
  // the JSON parser's own wording.
  for (const auto& c : cases) EXPECT_TRUE(ErrorOf(c.text).starts_with(c.error)) << c.text << "\n" << ErrorOf(c.text);
}

TEST(PolicyReader, APolicyReadsBackFromWhatTheReportSays) {
  const sim::Policy policy{.returnChance = 0.25,
                           .sessionsPerDay = 7,
                           .sessionMinutes = 2.5,
                           .spin = false,
                           .spinUntilEnergyBelow = 40,
                           .bet = 3,
                           .buyCheapestGift = false,
                           .buyPhotos = false,
                           .claimDailyReward = false,
                           .collectAchievements = false,
                           .claimOffers = false};
  // A field written under a name the reader does not know would throw here. One left out of the
  // JSON would fall back to its default, which shows only where the value above differs from that
  // default.
  EXPECT_EQ(sim::ParsePolicy(sim::PolicyJson(policy).dump(), "report.json"), policy);
}

TEST(PolicyReader, TheShippedPoliciesRead) {
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(HEARTLINE_POLICIES_DIR)) {
    // Every entry directly in the folder is read, so anything put there has to parse as a policy.
    EXPECT_NO_THROW(sim::ReadPolicy(entry.path())) << entry.path();
    ++read;
  }
  // Without a minimum, an empty folder would pass, as the loop would have checked nothing.
  EXPECT_GE(read, 3);
  // The keen player is the default one, spelt out.
  EXPECT_EQ(sim::ReadPolicy(std::filesystem::path(HEARTLINE_POLICIES_DIR) / "keen.json"), sim::Policy{});
}

TEST(PolicyReader, AMissingFileIsNamed) {
  try {
    sim::ReadPolicy("/nonexistent/casual.json");
    FAIL() << "no error";
  } catch (const engine::DataError& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent/casual.json"), std::string::npos) << error.what();
  }
}

}  // namespace
