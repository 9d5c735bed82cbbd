// The dashboard's endpoints at a million stored events. Fills a store straight through its API with
// a made-up but plausible month of play (players arriving every day, most of them leaving soon;
// sessions of loading, tutorial, spins, purchases, daily rewards and claims), then asks a server on
// it for each figure over the whole stored range, with the admin key, and times every answer. SQLite
// always; PostgreSQL too when given. Adds "dashboard at 1M events / 1 s" per store to the summary:
// all endpoints one after another, each at its median of a few rounds.

#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/Summary.h"
#include "server/Server.h"
#include "server/ServerLog.h"
#include "server/store/EventFacts.h"
#include "server/store/Store.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr char AdminKey[] = "admin-key-of-the-dashboard-bench";
constexpr std::int64_t Day = 24 * 60 * 60;
// The size at which Make hands a batch over. It is checked only after a player's whole day, so a
// batch can run somewhat past it.
constexpr std::size_t InsertBatch = 10'000;
constexpr double TargetSeconds = 1.0;
// TimeEndpoints returns its medians in this order, and Measure pairs them with these names by
// index.
const char* const Endpoints[] = {"days", "funnel", "retention", "loading", "economy", "claims"};

struct WorldOptions {
  std::int64_t events = 1'000'000;
  int players = 2000;
  int days = 30;
  unsigned seed = 16;
};

// Makes the events day by day, each player's day in order, until there are as many as asked.
class World {
 public:
  // The arrival days must be drawn before SpinsToFill runs, because it adds up the days each
  // player can still play. All draws come from the one seeded generator, so adding or reordering a
  // draw changes every event after it.
  explicit World(const WorldOptions& options) : _options(options), _random(options.seed) {
    std::uniform_int_distribution<int> arrival(0, options.days - 1);
    for (int p = 0; p < options.players; ++p) _firstDays.push_back(arrival(_random));
    _spinsPerDay = SpinsToFill();
  }

  // Calls `batch` with the events in order, InsertBatch at a time.
  template <class Batch>
  void Make(Batch batch) {
    std::vector<server::AnalyticsEvent> events;
    const auto flush = [&] {
      batch(events);
      events.clear();
    };
    // Both loops stop early once `_made` reaches the count asked for; otherwise the world ends
    // with its last day.
    for (int day = 0; day < _options.days && _made < _options.events; ++day) {
      for (int p = 0; p < _options.players && _made < _options.events; ++p) {
        if (!Plays(p, day)) continue;
        PlayDay(p, day, events);
        if (events.size() >= InsertBatch) flush();
      }
    }
    // Hands over the remainder, which may be empty, so the callback has to accept an empty batch.
    flush();
  }

 private:
  // Most players leave soon: a later day is played with a chance falling from a half.
  bool Plays(int player, int day) {
    const int later = day - _firstDays[player];
    if (later < 0) return false;
    if (later == 0) return true;
    // One day after arrival the chance is 0.5, after four days 0.25, after twenty-five days 0.1.
    return std::uniform_real_distribution<double>(0, 1)(_random) < 0.5 / std::sqrt(later);
  }

  // The spins a played day needs so that the month holds the events asked for.
  double SpinsToFill() {
    double playedDays = 0;
    for (int p = 0; p < _options.players; ++p) {
      // Adds up expected days with the same chances as Plays, so the two formulas must change
      // together. A player with three days left counts 1 + 0.5 + 0.35, about 1.85 played days.
      for (int later = 0; _firstDays[p] + later < _options.days; ++later) playedDays += later == 0 ? 1 : 0.5 / std::sqrt(later);
    }
    // The 2 is the mean of the one to three sessions PlayDay draws; the 20 is ten tutorial steps
    // with a start and a completion each.
    const double otherEvents = playedDays * 2 * 10 + _options.players * 20.0;  // sessions; the tutorial
    // The floor of one spin keeps the mean of the Poisson draw in PlayDay positive when few events
    // are asked for and the difference turns negative.
    return std::max(1.0, (static_cast<double>(_options.events) - otherEvents) / playedDays / 2.2);
  }

  // Appends one event and moves `second` on by 1 to 20, so a player's events within a day carry
  // strictly rising times. Once the count is reached it does nothing, which lets PlayDay run to
  // its end without checking and still stops the world at exactly that number.
  void Add(std::vector<server::AnalyticsEvent>& events, int player, int day, int& second, const std::string& type,
           json properties = json::object()) {
    if (_made >= _options.events) return;
    // A player's day opens at 08:00 plus `second`: 3725 gives 09:02:05. The date is taken from
    // `at` as well, so a day that runs past midnight moves on to the next date.
    const std::int64_t at = (_firstDay + day) * Day + 8 * 3600 + second;
    second += std::uniform_int_distribution<int>(1, 20)(_random);
    const json event = {{"event_type", type},
                        {"time", server::DayText(at / Day) + fmt::format(" {:02}:{:02}:{:02}", at % Day / 3600,
                                                                        at % 3600 / 60, at % 60)},
                        {"event_properties", std::move(properties)}};
    // The event type is stored beside the JSON as well as inside it, and the last field lies two
    // seconds after the event's own time.
    events.push_back({"player-" + std::to_string(player), type, event.dump(), at + 2});
    ++_made;
  }

  void PlayDay(int player, int day, std::vector<server::AnalyticsEvent>& events) {
    // The first session begins between 08:00 and 20:00; later sessions carry on from the same
    // running second.
    int second = std::uniform_int_distribution<int>(0, 12 * 3600)(_random);
    const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(_random) < p; };
    const int sessions = std::uniform_int_distribution<int>(1, 3)(_random);
    // Drawn once and used for every session of the day. Dividing the mean by the sessions keeps
    // the day's expected spins the same: a mean of 48 over three sessions is 16 in each.
    const int spins = std::poisson_distribution<int>(_spinsPerDay / sessions)(_random);
    for (int session = 0; session < sessions; ++session) {
      Add(events, player, day, second, "session_start");
      Add(events, player, day, second, "loading_game_start");
      for (int step = 1; step <= 5; ++step) {
        json properties = {{"step_id", step}};
        // Most loadings take 1 to 4; one in ten gets 8 more and lands between 9 and 12, which
        // gives the loading figures a slow tail.
        if (step == 5) properties["loading_time"] = std::uniform_int_distribution<int>(1, 4)(_random) + (chance(0.1) ? 8 : 0);
        Add(events, player, day, second, "loading_game_step_complete", properties);
      }
      // Only the first session of the arrival day holds the tutorial, and Plays always accepts
      // that day, so a player goes through it at most once.
      if (day == _firstDays[player] && session == 0) Tutorial(player, day, second, events);
      // The daily bonus belongs to the first session, so a player collects at most one per played
      // day.
      if (session == 0) {
        Add(events, player, day, second, "ui_daily bonus_open", {{"daily_bonus_id", 1}, {"real_day_playing", 0}});
        Add(events, player, day, second, "daily_bonus_collect",
            {{"daily_bonus_id", 1}, {"real_day_playing", 0}, {"reward_type", chance(0.7) ? "Money" : "Crystals"},
             {"reward_amount", chance(0.7) ? 300 : 10}});
      }
      for (int spin = 0; spin < spins; ++spin) {
        Add(events, player, day, second, "roulette_start", {{"multiplier", 1}});
        // Leaves a start without an end, so about one spin in five has no reward event.
        if (chance(0.2)) continue;  // a cell that pays nothing
        // Money is listed twice to be drawn two times in five, the others once in five each.
        static const char* rewards[] = {"Money", "Money", "Crystals", "Energy", "EventValue"};
        Add(events, player, day, second, "roulette_end",
            {{"multiplier", 1}, {"reward_type", rewards[std::uniform_int_distribution<int>(0, 4)(_random)]},
             {"reward_amount", std::uniform_int_distribution<int>(1, 100)(_random)}, {"run_in_row", spin + 1}});
      }
      // The purchases are drawn independently, so a session may hold several of them or none.
      if (chance(0.5)) Add(events, player, day, second, "spent_soft", {{"count", 150}, {"purchase", "Mila-Upgrades.Mila.Sketchbook"}});
      if (chance(0.2)) Add(events, player, day, second, "spent_hard", {{"count", 15}, {"purchase", "Mila-Mila_video_01"}});
      if (chance(0.05)) Add(events, player, day, second, "bank_item_confirm", {{"bank_source_id", 1}, {"bank_item_id", std::uniform_int_distribution<int>(1, 6)(_random)}});
      if (chance(0.05)) Add(events, player, day, second, "offer_confirm", {{"offer_id", chance(0.5) ? "welcome_offer" : "chain_step_1"}});
      Add(events, player, day, second, "exit_app", {{"screen_name", "Main"}, {"time_since_stage_start", 30}});
      Add(events, player, day, second, "session_end");
    }
  }

  // Each step is left by a few; the photo is bought on the way.
  void Tutorial(int player, int day, int& second, std::vector<server::AnalyticsEvent>& events) {
    for (int step = 1; step <= 10; ++step) {
      // The draw comes before the step's start, so whoever leaves has completed the previous step.
      // About 73% reach the photo at step 5 and 54% finish all ten. Leaving ends only the
      // tutorial; the rest of the day's play goes on.
      if (std::uniform_real_distribution<double>(0, 1)(_random) < 0.06) return;
      Add(events, player, day, second, "tutorial_step_start", {{"step_id", step}});
      Add(events, player, day, second, "tutorial_step_complete", {{"step_id", step}, {"loading_time ", 3}});
      if (step == 5) Add(events, player, day, second, "spent_hard", {{"count", 5}, {"purchase", "Mila-Mila_photo_01"}});
    }
  }

  const WorldOptions _options;
  std::mt19937 _random;
  // Counted in whole days, as Add multiplies it by Day. A fixed start keeps the events independent
  // of the date the benchmark runs on.
  const std::int64_t _firstDay = *server::ParseDay("2026-11-01");
  std::vector<int> _firstDays;
  double _spinsPerDay = 1;
  // Events made so far over the whole world: Add raises it, and both Add and the loops in Make
  // stop on it.
  std::int64_t _made = 0;
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// With an even count this takes the upper of the middle pair: 1, 2, 3, 4 gives 3. `values` must
// not be empty, which the lower bound of one round ensures.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Fills the store; returns the seconds it took.
double Fill(const std::string& db, const WorldOptions& options) {
  const auto store = server::OpenStore(db);
  store->Migrate();
  // Counted after Migrate, which has to prepare the tables first. Events already there would add
  // to the amount being measured, so the run stops instead of mixing them in.
  if (store->CountAnalyticsEvents() > 0) throw std::runtime_error("the database already holds analytics events");
  World world(options);
  const auto start = Clock::now();
  // Make creates the events as it goes, so the time returned covers making them as well as storing
  // them.
  world.Make([&](const std::vector<server::AnalyticsEvent>& events) {
    if (!events.empty()) store->AddAnalyticsEvents(events);
  });
  return Seconds(Clock::now() - start);
}

// Every endpoint's median seconds over `rounds` rounds, through a server on the store.
std::vector<double> TimeEndpoints(const std::string& db, int rounds) {
  server::Server server({.db = db, .content = HEARTLINE_CONTENT_DIR, .adminKey = AdminKey});
  server.Start();
  httplib::Client client(server.BaseUrl());
  // Generous, so that a slow endpoint is measured instead of ending the run as a timeout.
  client.set_read_timeout(std::chrono::seconds(120));
  const httplib::Headers key = {{"Authorization", std::string("Bearer ") + AdminKey}};
  std::vector<double> medians;
  for (const char* endpoint : Endpoints) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
      const auto start = Clock::now();
      const auto answer = client.Get(std::string("/admin/v1/") + endpoint, key);
      // The time is taken before the answer is checked, and a single failed answer ends the whole
      // measurement, so no median rests on errors.
      times.push_back(Seconds(Clock::now() - start));
      if (!answer || answer->status != 200) {
        throw std::runtime_error(fmt::format("{}: {}", endpoint, answer ? answer->body : httplib::to_string(answer.error())));
      }
    }
    medians.push_back(Median(times));
  }
  return medians;
}

// Fills first, then measures, so `db` must name a database without events. The total is the sum of
// the endpoints' medians, not the time of any one round.
void Measure(const std::string& name, const std::string& db, const WorldOptions& options, int rounds) {
  const double fill = Fill(db, options);
  fmt::print("{:<12}filled with {} events of {} players over {} days in {:.1f} s\n", name, options.events,
             options.players, options.days, fill);
  const std::vector<double> times = TimeEndpoints(db, rounds);
  double total = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    fmt::print("{:<12}GET /admin/v1/{:<12}{:>9.1f} ms\n", name, Endpoints[i], times[i] * 1000);
    total += times[i];
  }
  fmt::print("{:<12}all endpoints {:>17.1f} ms\n", name, total * 1000);
  // Shows the finished table before the next store's long filling begins, even when the output is
  // a pipe.
  std::fflush(stdout);
  // The row's name speaks of 1M events, so runs of another size print their table but leave the
  // summary alone. A total of 640 ms gives 0.64 against the limit of 1.
  if (options.events == 1'000'000) {
    AddSummaryRow(fmt::format("{} dashboard at 1M events / {:.0f} s", name, TargetSeconds), total / TargetSeconds,
                  SummaryGoal::AtMost, 1, fmt::format("{:.0f} ms for all endpoints", total * 1000));
  }
}

// Gives the benchmark a schema of its own unless the URI already names one. The parameter is
// joined with "?" when the URI has none yet and with "&" otherwise.
std::string BenchSchema(std::string uri) {
  if (uri.find("schema=") != std::string::npos) return uri;
  return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "schema=heartline_dashboard_bench";
}

}  // namespace

int main(int argc, char** argv) {
  WorldOptions options;
  int rounds = 5;
  // getenv returns null for an unset variable, which must not reach std::string. The value is only
  // a default: --postgres overwrites it during parsing.
  const char* fromEnvironment = std::getenv("HEARTLINE_TEST_POSTGRES");
  std::string postgres = fromEnvironment ? fromEnvironment : "";
  std::string keep;
  CLI::App app{"The dashboard's endpoints over a store of a million analytics events, on SQLite and PostgreSQL"};
  app.add_option("--postgres", postgres, "PostgreSQL URI (default: $HEARTLINE_TEST_POSTGRES; none: SQLite only)");
  app.add_option("--events", options.events, "events to store")->check(CLI::Range(1, 100'000'000))->capture_default_str();
  app.add_option("--players", options.players, "players")->check(CLI::Range(1, 1'000'000))->capture_default_str();
  app.add_option("--days", options.days, "days they arrive over")->check(CLI::Range(1, 3660))->capture_default_str();
  app.add_option("--seed", options.seed, "seed of the made-up events")->capture_default_str();
  app.add_option("--rounds", rounds, "times each endpoint is asked (the median counts)")->check(CLI::Range(1, 100));
  app.add_option("--keep", keep,
                 "fill this database (sqlite:PATH or a PostgreSQL URI; it must hold no events yet), keep it, and measure nothing");
  CLI11_PARSE(app, argc, argv);

  // Keeps the server's routine log lines out of the printed table.
  server::ServerLog().set_level(spdlog::level::warn);
  try {
    if (!keep.empty()) {
      // The database is used exactly as given: BenchSchema is not applied here, so a PostgreSQL
      // URI fills whichever schema it selects.
      const double fill = Fill(keep, options);
      fmt::print("filled with {} events of {} players over {} days ({:.1f} s)\n", options.events, options.players,
                 options.days, fill);
      return EXIT_SUCCESS;
    }
    // The random suffix keeps runs at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("heartline-dashboard-bench-{}", std::random_device{}());
    std::filesystem::create_directories(folder);
    struct Removed {
      std::filesystem::path folder;
      // Runs on the way out of the try block, after an exception too, when Measure has already let
      // go of its server and store.
      ~Removed() { std::filesystem::remove_all(folder); }
    } removed{folder};
    Measure("SQLite", "sqlite:" + (folder / "bench.db").string(), options, rounds);
    if (postgres.empty()) {
      fmt::print("PostgreSQL not measured: give --postgres or run under scripts/with-postgres\n");
    } else {
      Measure("PostgreSQL", BenchSchema(postgres), options, rounds);
    }
  } catch (const std::exception& e) {
    fmt::print(stderr, "heartline_dashboard_bench: {}\n", e.what());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
