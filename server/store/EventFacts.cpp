#include "server/store/EventFacts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/data/DateTime.h"
#include "engine/data/Json.h"

namespace server {
namespace {

using nlohmann::json;

// 0001-01-01 to 1970-01-01 in DateTime's ticks.
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t SecondsPerDay = 24 * 60 * 60;
// No amount the game sends comes near this; beyond it a sum over billions of events could overflow.
constexpr std::int64_t MaxAmount = 1'000'000'000;

// Which properties of an event kind are its amount and its item; `onlyWhen` names a property that
// must hold `onlyValue` for the amount to count.
struct FactProperties {
  std::string_view eventType;
  std::string_view amount;
  std::string_view item;
  std::string_view onlyWhen{};
  std::int64_t onlyValue = 0;
};

constexpr std::array<FactProperties, 8> Properties{{
    {"tutorial_step_complete", "step_id", ""},
    {"loading_game_step_complete", "loading_time", "", "step_id", 5},
    {"spent_soft", "count", "purchase"},
    {"spent_hard", "count", "purchase"},
    {"roulette_end", "reward_amount", "reward_type"},
    {"daily_bonus_collect", "reward_amount", "reward_type"},
    {"bank_item_confirm", "", "bank_item_id"},
    {"offer_confirm", "", "offer_id"},
}};

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  return value / divisor - (value % divisor < 0 ? 1 : 0);
}

std::optional<std::int64_t> Integer(const json& properties, std::string_view name) {
  if (name.empty()) return std::nullopt;
  const auto found = properties.find(name);
  if (found == properties.end() || !found->is_number_integer()) return std::nullopt;
  if (found->is_number_unsigned() && found->get<std::uint64_t>() > std::uint64_t{MaxAmount}) return std::nullopt;
  const auto value = found->get<std::int64_t>();
  if (value < -MaxAmount || value > MaxAmount) return std::nullopt;
  return value;
}

// A text as it is, a whole number as its digits (bank item ids are numbers).
std::optional<std::string> Label(const json& properties, std::string_view name) {
  if (name.empty()) return std::nullopt;
  const auto found = properties.find(name);
  if (found == properties.end()) return std::nullopt;
  if (found->is_string()) return found->get<std::string>();
  if (found->is_number_integer()) return found->dump();
  return std::nullopt;
}

std::optional<std::int64_t> TimeDay(const json& event) {
  const auto time = event.find("time");
  if (time == event.end() || !time->is_string()) return std::nullopt;
  const auto parsed = engine::DateTime::ParseExact(time->get_ref<const std::string&>());
  if (!parsed) return std::nullopt;
  return FloorDiv(parsed->Ticks() - UnixEpochTicks, engine::TimeSpan::TicksPerDay);
}

}  // namespace

EventFacts ReadEventFacts(std::string_view eventType, std::string_view eventJson, UnixSeconds receivedAt) {
  EventFacts facts{.day = FloorDiv(receivedAt, SecondsPerDay)};
  json parsed;
  try {
    parsed = engine::ParseJson(eventJson, "analytics event");
  } catch (const engine::DataError&) {
    return facts;
  }
  if (!parsed.is_object()) return facts;
  facts.day = TimeDay(parsed).value_or(facts.day);
  const auto kind = std::find_if(Properties.begin(), Properties.end(),
                                 [&](const FactProperties& p) { return p.eventType == eventType; });
  const auto properties = parsed.find("event_properties");
  if (kind == Properties.end() || properties == parsed.end() || !properties->is_object()) return facts;
  if (kind->onlyWhen.empty() || Integer(*properties, kind->onlyWhen) == kind->onlyValue) {
    facts.amount = Integer(*properties, kind->amount);
  }
  facts.item = Label(*properties, kind->item);
  return facts;
}

std::string DayText(std::int64_t day) {
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()));
  return text;
}

std::optional<std::int64_t> ParseDay(std::string_view text) {
  static constexpr std::string_view form = "0000-00-00";
  for (std::size_t i = 0; i < text.size() || i < form.size(); ++i) {
    const bool digit = i < text.size() && text[i] >= '0' && text[i] <= '9';
    if (i >= text.size() || i >= form.size() || (form[i] == '0' ? !digit : text[i] != form[i])) return std::nullopt;
  }
  const auto number = [&](std::size_t at, std::size_t length) {
    unsigned value = 0;
    std::from_chars(text.data() + at, text.data() + at + length, value);
    return value;
  };
  const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(number(0, 4))},
                                         std::chrono::month{number(5, 2)}, std::chrono::day{number(8, 2)}};
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days{date}.time_since_epoch().count();
}

}  // namespace server
