#pragma once
// What the dashboard reads of an analytics event, taken from it once when it is stored and kept in
// columns beside it, so that the dashboard's queries group and filter without reading JSON.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/Store.h"

namespace server {

struct EventFacts {
  // The UTC day of the event's own "time" ("yyyy-MM-dd HH:mm:ss"), as days since 1970-01-01; the
  // day it was received when its time is missing or unreadable.
  std::int64_t day = 0;
  // The one number and the one text the dashboard reads of this kind of event (see EventFacts.cpp);
  // none when the event has no such property, or one of another kind.
  std::optional<std::int64_t> amount{};
  std::optional<std::string> item{};
};

EventFacts ReadEventFacts(std::string_view eventType, std::string_view eventJson, UnixSeconds receivedAt);

// Days since 1970-01-01 and the "yyyy-MM-dd" text of that day (UTC), both ways; none for a text
// that is not a real day in that form.
std::string DayText(std::int64_t day);
std::optional<std::int64_t> ParseDay(std::string_view text);

}  // namespace server
