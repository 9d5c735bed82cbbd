/*
 * Turns the JSON text of a policy into a Policy, and a Policy back into JSON. ParsePolicy starts
 * from the defaults and looks each member's name up in the Readers table; the function found there
 * checks the value with Flag, WholeNumber, Number or Bet and stores it. A failed check goes
 * through Field::Fail, which throws, so the caller never gets a half-read policy. Nothing ties the
 * Readers table to the list in PolicyJson: a new Policy field needs an entry in both, under the
 * same name.
 */
#include "tools/sim/PolicyReader.h"

#include <fmt/format.h>

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/Json.h"
#include "engine/data/TextFile.h"
#include "game/wheel/WheelManager.h"

namespace sim {
namespace {

using Json = nlohmann::json;

// Where a member's value is checked: the file's name and the member's.
struct Field {
  // Views only: a Field must not outlive the source name or the JSON it was made from.
  std::string_view source;
  std::string_view name;

  // Being noreturn is what lets Bet end on a call to Fail without returning a value.
  [[noreturn]] void Fail(std::string_view problem) const { engine::ThrowFieldError(source, name, problem); }
};

bool Flag(const Json& value, const Field& field) {
  if (!value.is_boolean()) field.Fail("must be true or false");
  return value.get<bool>();
}

// Both ends of the range are allowed. A value written as 3.0 is a floating-point number to the
// JSON library and is refused.
int WholeNumber(const Json& value, const Field& field, int from, int to) {
  const std::string problem = "must be a whole number from " + std::to_string(from) + " to " + std::to_string(to);
  if (!value.is_number_integer()) field.Fail(problem);
  // The check is made in the type the value is stored in, before get<int>, which narrows silently:
  // 4294967297 would turn into 1 and pass a range from 1 to 24.
  const bool fits = value.is_number_unsigned() ? std::in_range<int>(value.get<std::uint64_t>())
                                               : std::in_range<int>(value.get<std::int64_t>());
  if (!fits || value.get<int>() < from || value.get<int>() > to) field.Fail(problem);
  return value.get<int>();
}

// Both ends are allowed and whole numbers count too, so 1 is as good as 1.0.
double Number(const Json& value, const Field& field, double from, double to) {
  if (!value.is_number() || value.get<double>() < from || value.get<double>() > to) {
    field.Fail(fmt::format("must be a number from {} to {}", from, to));
  }
  return value.get<double>();
}

// The bets the wheel's bet button steps through, from 1 round to 1 again with energy to spare.
std::vector<int> WheelBets() {
  std::vector<int> bets{1};
  // Bet 1 is already in the list, and only coming back to it ends the loop, so NextBet must lead
  // round to 1 again: steps of 1, 2, 5, 1 would give 1, 2, 5.
  for (int bet = WheelManager::NextBet(1, INT32_MAX); bet != 1; bet = WheelManager::NextBet(bet, INT32_MAX)) {
    bets.push_back(bet);
  }
  return bets;
}

// The allowed bets are asked of the game's own wheel, so the check and its message follow a change
// there.
int Bet(const Json& value, const Field& field) {
  const std::vector<int> bets = WheelBets();
  std::string list;
  for (const int bet : bets) list += (list.empty() ? "" : ", ") + std::to_string(bet);
  const std::string problem = "must be one of the wheel's bets: " + list;
  if (!value.is_number_integer()) field.Fail(problem);
  for (const int bet : bets) {
    // Compared as JSON numbers rather than through get<int>, so 4294967297 is not taken for 1.
    if (value == bet) return bet;
  }
  field.Fail(problem);
}

using Reader = void (*)(const Json& value, const Field& field, Policy& policy);

// Built on the first call and kept. The keys view string literals, and the lambdas capture
// nothing, which lets them convert to plain function pointers.
const std::map<std::string_view, Reader>& Readers() {
  static const std::map<std::string_view, Reader> readers = {
      {"returnChance", [](const Json& v, const Field& f, Policy& p) { p.returnChance = Number(v, f, 0, 1); }},
      {"sessionsPerDay", [](const Json& v, const Field& f, Policy& p) { p.sessionsPerDay = WholeNumber(v, f, 1, 24); }},
      {"sessionMinutes", [](const Json& v, const Field& f, Policy& p) { p.sessionMinutes = Number(v, f, 1, 240); }},
      {"spin", [](const Json& v, const Field& f, Policy& p) { p.spin = Flag(v, f); }},
      {"spinUntilEnergyBelow",
       [](const Json& v, const Field& f, Policy& p) { p.spinUntilEnergyBelow = WholeNumber(v, f, 0, 1000); }},
      {"bet", [](const Json& v, const Field& f, Policy& p) { p.bet = Bet(v, f); }},
      {"buyCheapestGift", [](const Json& v, const Field& f, Policy& p) { p.buyCheapestGift = Flag(v, f); }},
      {"buyPhotos", [](const Json& v, const Field& f, Policy& p) { p.buyPhotos = Flag(v, f); }},
      {"claimDailyReward", [](const Json& v, const Field& f, Policy& p) { p.claimDailyReward = Flag(v, f); }},
      {"collectAchievements", [](const Json& v, const Field& f, Policy& p) { p.collectAchievements = Flag(v, f); }},
      {"claimOffers", [](const Json& v, const Field& f, Policy& p) { p.claimOffers = Flag(v, f); }},
  };
  return readers;
}

// The map is sorted, so the names come in alphabetical order, starting "bet, buyCheapestGift".
std::string FieldNames() {
  std::string names;
  for (const auto& [name, reader] : Readers()) names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

}  // namespace

Policy ParsePolicy(std::string_view text, std::string_view source) {
  const Json json = engine::ParseJson(text, source);
  if (!json.is_object()) throw engine::DataError(std::string(source) + ": expected a JSON object of policy fields");
  Policy policy;
  for (const auto& [name, value] : json.items()) {
    const Field field{source, name};
    const auto reader = Readers().find(name);
    // Fail does not return, so the lookup's result is used below only when it found an entry.
    if (reader == Readers().end()) field.Fail("not a policy field (the fields: " + FieldNames() + ")");
    reader->second(value, field, policy);
  }
  return policy;
}

// ordered_json keeps the members in the order written here, which is the order Policy declares
// them in.
nlohmann::ordered_json PolicyJson(const Policy& policy) {
  return {{"returnChance", policy.returnChance},
          {"sessionsPerDay", policy.sessionsPerDay},
          {"sessionMinutes", policy.sessionMinutes},
          {"spin", policy.spin},
          {"spinUntilEnergyBelow", policy.spinUntilEnergyBelow},
          {"bet", policy.bet},
          {"buyCheapestGift", policy.buyCheapestGift},
          {"buyPhotos", policy.buyPhotos},
          {"claimDailyReward", policy.claimDailyReward},
          {"collectAchievements", policy.collectAchievements},
          {"claimOffers", policy.claimOffers}};
}

Policy ReadPolicy(const std::filesystem::path& file) { return ParsePolicy(engine::ReadTextFile(file), file.string()); }

}  // namespace sim
