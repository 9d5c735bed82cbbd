#include "tests/server/DashboardFixture.h"

#include <nlohmann/json.hpp>

#include "server/store/EventFacts.h"

namespace server {
namespace {

using nlohmann::json;

constexpr std::int64_t Day = 24 * 60 * 60;
// Events arrive this many days after they happened: the day must come from their own time.
constexpr std::int64_t SentLate = 20;

AnalyticsEvent Event(const std::string& user, const std::string& type, std::int64_t day, json properties = json::object()) {
  const json event = {{"event_type", type}, {"time", DayText(day) + " 10:00:00"}, {"event_properties", properties}};
  return {user, type, event.dump(), (day + SentLate) * Day + 3600};
}

}  // namespace

std::int64_t FixtureFirstDay() { return *ParseDay("2026-12-01"); }

// Who does what, D being the first day:
//   first day D: p0 to p5; D+1: p6, p7, p8; D+3: p9.
//   tutorial steps completed, 1 up to: p0, p1, p2, p6: 10; p3, p4: 5; p9: 3; p5: 2; p7: 1; p8: none.
//   photos bought: p0 (Mila_photo_01 on D), p1 (Mila_photo_03 on D+1); p2 buys a video, p3 and p6 gifts.
//   days played: p0 D, D+1, D+7, D+8 (that one's time unreadable, received on D+8); p1 D, D+1;
//   p3 D, D+2; p6 D+1, D+2, D+8; p9 D+3, D+4; the others their first day only.
//   So day 1: 10 players can have it, 4 returned (p0, p1, p6, p9); day 7: 9 can (not p9), 2 did
//   (p0, p6); day 2: 1 of 10 (p3).
//   loading times (step 5): D 3, 1, 4, 1, 8; D+1 9, 2, 6; a step 4 with a time and a step 3 without.
//   D: 3 spins; won Money 50 and 25, Crystals 2; daily reward Money 300; spent Money 100, Crystals 5 and 15.
//   D+1: 1 spin; won Energy 10; spent Money 150, Crystals 5.
//   bank items: 3 on D and D+1, 1 on D+2; offers: welcome_offer on D, chain_step_1 twice on D+1.
//   An event from before sign-in (no user id) on D is no player's.
std::vector<AnalyticsEvent> DashboardFixtureEvents() {
  const std::int64_t d = FixtureFirstDay();
  std::vector<AnalyticsEvent> events;
  const auto steps = [&](const std::string& user, std::int64_t day, int last) {
    for (int step = 1; step <= last; ++step) {
      events.push_back(Event(user, "tutorial_step_start", day, {{"step_id", step}}));
      events.push_back(Event(user, "tutorial_step_complete", day, {{"step_id", step}, {"loading_time ", 1}}));
    }
  };
  const auto play = [&](const std::string& user, std::int64_t day) { events.push_back(Event(user, "session_start", day)); };

  events.push_back(Event("", "loading_game_start", d));
  for (const char* user : {"p0", "p1", "p2", "p3", "p4", "p5"}) play(user, d);
  for (const char* user : {"p6", "p7", "p8"}) play(user, d + 1);
  play("p9", d + 3);
  steps("p0", d, 10);
  steps("p1", d, 10);
  steps("p2", d, 10);
  steps("p3", d, 5);
  steps("p4", d, 5);
  steps("p5", d, 2);
  steps("p6", d + 1, 10);
  steps("p7", d + 1, 1);
  steps("p9", d + 3, 3);

  events.push_back(Event("p0", "spent_hard", d, {{"count", 5}, {"purchase", "Mila-Mila_photo_01"}}));
  events.push_back(Event("p1", "spent_hard", d + 1, {{"count", 5}, {"purchase", "Mila-Mila_photo_03"}}));
  events.push_back(Event("p2", "spent_hard", d, {{"count", 15}, {"purchase", "Mila-Mila_video_01"}}));
  events.push_back(Event("p3", "spent_soft", d, {{"count", 100}, {"purchase", "Mila-Upgrades.Mila.Tulips"}}));
  events.push_back(Event("p6", "spent_soft", d + 1, {{"count", 150}, {"purchase", "Mila-Upgrades.Mila.Tulips"}}));

  play("p0", d + 1);
  play("p0", d + 7);
  events.push_back({"p0", "session_start", R"({"event_type":"session_start","time":"late on day eight"})", (d + 8) * Day + 60});
  play("p3", d + 2);
  play("p6", d + 2);
  play("p6", d + 8);
  play("p9", d + 4);

  for (const int seconds : {3, 1, 4, 1, 8}) events.push_back(Event("p2", "loading_game_step_complete", d, {{"step_id", 5}, {"loading_time", seconds}}));
  for (const int seconds : {9, 2, 6}) events.push_back(Event("p7", "loading_game_step_complete", d + 1, {{"step_id", 5}, {"loading_time", seconds}}));
  events.push_back(Event("p2", "loading_game_step_complete", d, {{"step_id", 4}, {"loading_time", 100}}));
  events.push_back(Event("p2", "loading_game_step_complete", d, {{"step_id", 3}}));

  for (int spin = 0; spin < 3; ++spin) events.push_back(Event("p4", "roulette_start", d, {{"multiplier", 1}}));
  events.push_back(Event("p4", "roulette_end", d, {{"multiplier", 1}, {"reward_type", "Money"}, {"reward_amount", 50}, {"run_in_row", 1}}));
  events.push_back(Event("p4", "roulette_end", d, {{"multiplier", 1}, {"reward_type", "Crystals"}, {"reward_amount", 2}, {"run_in_row", 2}}));
  events.push_back(Event("p4", "roulette_end", d, {{"multiplier", 1}, {"reward_type", "Money"}, {"reward_amount", 25}, {"run_in_row", 3}}));
  events.push_back(Event("p5", "daily_bonus_collect", d,
                         {{"daily_bonus_id", 1}, {"real_day_playing", 0}, {"reward_type", "Money"}, {"reward_amount", 300}}));
  events.push_back(Event("p6", "roulette_start", d + 1, {{"multiplier", 2}}));
  events.push_back(Event("p6", "roulette_end", d + 1, {{"multiplier", 2}, {"reward_type", "Energy"}, {"reward_amount", 10}, {"run_in_row", 1}}));

  events.push_back(Event("p0", "bank_item_confirm", d, {{"bank_source_id", 1}, {"bank_item_id", 3}}));
  events.push_back(Event("p6", "bank_item_confirm", d + 1, {{"bank_source_id", 2}, {"bank_item_id", 3}}));
  events.push_back(Event("p3", "bank_item_confirm", d + 2, {{"bank_source_id", 1}, {"bank_item_id", 1}}));
  events.push_back(Event("p0", "offer_confirm", d, {{"offer_id", "welcome_offer"}}));
  events.push_back(Event("p6", "offer_confirm", d + 1, {{"offer_id", "chain_step_1"}}));
  events.push_back(Event("p7", "offer_confirm", d + 1, {{"offer_id", "chain_step_1"}}));
  return events;
}

}  // namespace server
