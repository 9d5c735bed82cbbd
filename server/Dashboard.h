#pragma once
// The figures of the analytics dashboard, read from the stored events with the same SQL on every
// store (docs/SERVER.md, "Dashboard", defines each one).
//
// A player is a non-empty user_id; an event's day is the UTC day of its own time (EventFacts).
// Figures about players (the funnel, retention) take the players whose first event falls in the
// range and follow them over every stored event; the others count the events of the range.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/store/Store.h"

namespace server {

// Days since 1970-01-01, both ends included.
struct DayRange {
  std::int64_t from = 0;
  std::int64_t to = 0;
};

struct TutorialStep {
  int stepId = 0;  // the number its events carry
  std::string name;
};

// What the dashboard knows of the game, from its content folder.
struct DashboardContent {
  std::vector<TutorialStep> tutorialSteps;  // in the order the tutorial runs them
  std::vector<std::string> photoPurchases;  // the "purchase" of buying a photo: "<character id>-<content id>"
};

class Dashboard {
 public:
  Dashboard(Store& store, DashboardContent content);

  // The first and the last day of the stored events; none when there are none.
  std::optional<DayRange> StoredDays() const;

  // Each answer starts with the range as "from" and "to" ("yyyy-MM-dd").
  nlohmann::json Funnel(DayRange days) const;
  nlohmann::json Retention(DayRange days) const;
  nlohmann::json Loading(DayRange days) const;
  nlohmann::json Economy(DayRange days) const;
  nlohmann::json Claims(DayRange days) const;

 private:
  Store& _store;
  DashboardContent _content;
};

}  // namespace server
