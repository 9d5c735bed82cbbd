#include "server/Dashboard.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "server/store/EventFacts.h"

namespace server {
namespace {

using nlohmann::json;

// The retention curve goes this many days past the first.
constexpr std::int64_t CurveDays = 30;

// Each player's first day; players only: events sent before sign-in have an empty user_id.
constexpr std::string_view FirstDays =
    "firsts AS (SELECT user_id, MIN(day) AS first_day FROM analytics_events WHERE user_id <> '' GROUP BY user_id)";

std::int64_t Number(const std::optional<std::string>& cell) { return cell ? std::stoll(*cell) : 0; }

json Share(std::int64_t part, std::int64_t whole) {
  return whole == 0 ? json(nullptr) : json(static_cast<double>(part) / static_cast<double>(whole));
}

json RangeAnswer(DayRange days) { return {{"from", DayText(days.from)}, {"to", DayText(days.to)}}; }

// The value at the rank ceil(share * count) of the sorted values (nearest rank), from a histogram
// of (value, count) in ascending values.
json NearestRank(const std::vector<std::pair<std::int64_t, std::int64_t>>& histogram, std::int64_t total,
                 std::int64_t percent) {
  if (total == 0) return nullptr;
  const std::int64_t rank = std::max<std::int64_t>(1, (percent * total + 99) / 100);
  std::int64_t seen = 0;
  for (const auto& [value, count] : histogram) {
    seen += count;
    if (seen >= rank) return value;
  }
  return histogram.back().first;
}

// "?, ?, ..."; NULL, which matches nothing, for none.
std::string Placeholders(std::size_t count) {
  if (count == 0) return "NULL";
  std::string list;
  for (std::size_t i = 0; i < count; ++i) list += i == 0 ? "?" : ", ?";
  return list;
}

}  // namespace

Dashboard::Dashboard(Store& store, DashboardContent content) : _store(store), _content(std::move(content)) {}

std::optional<DayRange> Dashboard::StoredDays() const {
  // Apart, so that each is one step along the index of days.
  const auto rows = _store.Query(
      "SELECT (SELECT MIN(day) FROM analytics_events), (SELECT MAX(day) FROM analytics_events)", {});
  if (rows.empty() || !rows[0][0]) return std::nullopt;
  return DayRange{Number(rows[0][0]), Number(rows[0][1])};
}

// One query, so that the players' first days are read once: a row of the players who started, then
// one for each step reached, and one with no step for the photo. Who reached what is found first
// and then joined with the players, which every store does with one pass over each.
json Dashboard::Funnel(DayRange days) const {
  std::vector<QueryValue> values(_content.photoPurchases.begin(), _content.photoPurchases.end());
  values.insert(values.end(), {days.from, days.to});
  const auto rows = _store.Query(
      "WITH reached AS (SELECT user_id, CASE WHEN event_type = 'tutorial_step_complete' THEN amount END AS step"
      " FROM analytics_events WHERE (event_type = 'tutorial_step_complete' AND amount IS NOT NULL)"
      " OR (event_type IN ('spent_soft', 'spent_hard') AND item IN (" +
          Placeholders(_content.photoPurchases.size()) + ")) GROUP BY user_id, step), " + std::string(FirstDays) +
          ", cohort AS (SELECT user_id FROM firsts WHERE first_day BETWEEN ? AND ?)"
          " SELECT 'players', NULL, COUNT(*) FROM cohort"
          " UNION ALL SELECT 'reached', r.step, COUNT(*) FROM reached r JOIN cohort c ON c.user_id = r.user_id"
          " GROUP BY r.step",
      values);
  std::int64_t players = 0, photoPlayers = 0;
  std::map<std::int64_t, std::int64_t> stepPlayers;
  for (const QueryRow& row : rows) {
    if (*row[0] == "players") {
      players = Number(row[2]);
    } else {
      (row[1] ? stepPlayers[Number(row[1])] : photoPlayers) = Number(row[2]);
    }
  }

  json answer = RangeAnswer(days);
  answer["players"] = players;
  answer["steps"] = json::array();
  for (const TutorialStep& step : _content.tutorialSteps) {
    const std::int64_t completed = stepPlayers[step.stepId];
    answer["steps"].push_back(
        {{"step_id", step.stepId}, {"name", step.name}, {"players", completed}, {"share", Share(completed, players)}});
  }
  answer["first_photo"] = {{"players", photoPlayers}, {"share", Share(photoPlayers, players)}};
  return answer;
}

// One query over each player's days: the players who started on each day of the range, then how
// many of them played again N days later.
json Dashboard::Retention(DayRange days) const {
  std::map<std::int64_t, std::int64_t> cohortByFirstDay;
  std::map<std::int64_t, std::int64_t> returnedOnDay;
  for (const QueryRow& row : _store.Query(
           "WITH days AS (SELECT user_id, day FROM analytics_events WHERE user_id <> '' GROUP BY user_id, day),"
           " firsts AS (SELECT user_id, MIN(day) AS first_day FROM days GROUP BY user_id),"
           " cohort AS (SELECT user_id, first_day FROM firsts WHERE first_day BETWEEN ? AND ?)"
           " SELECT 'first', first_day, COUNT(*) FROM cohort GROUP BY first_day"
           " UNION ALL SELECT 'later', d.day - c.first_day, COUNT(*) FROM days d JOIN cohort c ON c.user_id = d.user_id"
           " WHERE d.day > c.first_day AND d.day - c.first_day <= ? GROUP BY d.day - c.first_day",
           {days.from, days.to, CurveDays})) {
    (*row[0] == "first" ? cohortByFirstDay : returnedOnDay)[Number(row[1])] = Number(row[2]);
  }
  const auto stored = StoredDays();
  const std::int64_t lastDay = stored ? stored->to : days.to;

  // Day N counts the players whose first day + N is not after the last stored day.
  const auto point = [&](std::int64_t n) {
    std::int64_t players = 0;
    for (const auto& [firstDay, count] : cohortByFirstDay) {
      if (firstDay + n <= lastDay) players += count;
    }
    const std::int64_t returned = returnedOnDay[n];
    return json{{"day", n}, {"players", players}, {"returned", returned}, {"share", Share(returned, players)}};
  };
  json answer = RangeAnswer(days);
  std::int64_t cohort = 0;
  for (const auto& [firstDay, count] : cohortByFirstDay) cohort += count;
  answer["players"] = cohort;
  answer["day_1"] = point(1);
  answer["day_7"] = point(7);
  answer["curve"] = json::array();
  for (std::int64_t n = 1; n <= CurveDays; ++n) {
    json at = point(n);
    if (at["players"] == 0) break;
    answer["curve"].push_back(std::move(at));
  }
  return answer;
}

json Dashboard::Loading(DayRange days) const {
  std::vector<std::pair<std::int64_t, std::int64_t>> histogram;
  std::int64_t total = 0;
  for (const QueryRow& row : _store.Query(
           "SELECT amount, COUNT(*) FROM analytics_events WHERE event_type = 'loading_game_step_complete'"
           " AND day BETWEEN ? AND ? AND amount IS NOT NULL GROUP BY amount",
           {days.from, days.to})) {
    histogram.emplace_back(Number(row[0]), Number(row[1]));
    total += histogram.back().second;
  }
  std::sort(histogram.begin(), histogram.end());
  json answer = RangeAnswer(days);
  answer["loads"] = total;
  answer["median_seconds"] = NearestRank(histogram, total, 50);
  answer["p90_seconds"] = NearestRank(histogram, total, 90);
  answer["histogram"] = json::array();
  for (const auto& [seconds, count] : histogram) answer["histogram"].push_back({{"seconds", seconds}, {"loads", count}});
  return answer;
}

json Dashboard::Economy(DayRange days) const {
  // Every day of the range that lies within the stored ones, with nothing for a day without events.
  std::map<std::int64_t, json> byDay;
  if (const auto stored = StoredDays()) {
    for (std::int64_t day = std::max(days.from, stored->from); day <= std::min(days.to, stored->to); ++day) {
      byDay[day] = {{"day", DayText(day)}, {"spins", 0}, {"spent", {{"Money", 0}, {"Crystals", 0}}}, {"earned", json::object()}};
    }
  }
  // Grouped in the order of the index, so the rows stream out of it; the purchases are summed here.
  const auto add = [](json& total, std::int64_t amount) { total = total.get<std::int64_t>() + amount; };
  for (const QueryRow& row : _store.Query(
           "SELECT event_type, day, item, COUNT(*), SUM(amount) FROM analytics_events"
           " WHERE event_type IN ('roulette_start', 'spent_soft', 'spent_hard', 'roulette_end', 'daily_bonus_collect')"
           " AND day BETWEEN ? AND ? GROUP BY event_type, day, item",
           {days.from, days.to})) {
    const std::string& kind = *row[0];
    json& day = byDay[Number(row[1])];
    if (kind == "roulette_start") {
      add(day["spins"], Number(row[3]));
    } else if (kind == "spent_soft" || kind == "spent_hard") {
      add(day["spent"][kind == "spent_soft" ? "Money" : "Crystals"], Number(row[4]));
    } else if (row[2]) {
      json& earned = day["earned"][*row[2]];
      if (earned.is_null()) earned = 0;
      add(earned, Number(row[4]));
    }
  }
  json answer = RangeAnswer(days);
  answer["days"] = json::array();
  for (auto& [number, day] : byDay) answer["days"].push_back(std::move(day));
  return answer;
}

json Dashboard::Claims(DayRange days) const {
  std::map<std::string, std::vector<std::pair<std::string, std::int64_t>>> byKind;
  for (const QueryRow& row : _store.Query(
           "SELECT event_type, item, COUNT(*) FROM analytics_events"
           " WHERE event_type IN ('bank_item_confirm', 'offer_confirm') AND day BETWEEN ? AND ? AND item IS NOT NULL"
           " GROUP BY event_type, item",
           {days.from, days.to})) {
    byKind[*row[0]].emplace_back(*row[1], Number(row[2]));
  }
  // Most claimed first; the stores sort texts by their own collations, so the order is made here.
  const auto listed = [&](const std::string& kind) {
    auto& claims = byKind[kind];
    std::sort(claims.begin(), claims.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    json list = json::array();
    for (const auto& [id, count] : claims) list.push_back({{"id", id}, {"claims", count}});
    return list;
  };
  json answer = RangeAnswer(days);
  answer["bank_items"] = listed("bank_item_confirm");
  answer["offers"] = listed("offer_confirm");
  return answer;
}

}  // namespace server
