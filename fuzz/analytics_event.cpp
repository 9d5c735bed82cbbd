// A stored analytics event as the dashboard reads it (server::ReadEventFacts), and a day the
// dashboard is asked for (server::ParseDay). The input's first line is the event's kind, the rest
// its JSON text; the first line is also read as a day. Nothing throws; a day read writes back as
// the same text; an amount stays within its bound; an event's day is its time's or its receipt's.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/Require.h"
#include "server/store/EventFacts.h"

namespace {

constexpr std::int64_t ReceivedAt = 1'798'000'000;  // some day of 2026
constexpr std::int64_t MaxAmount = 1'000'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view kind = text.substr(0, text.find('\n'));
  const std::string_view event = text.substr(std::min(kind.size() + 1, text.size()));

  if (const auto day = server::ParseDay(kind)) Require(server::DayText(*day) == kind, "a day read writes back the same");

  const server::EventFacts facts = server::ReadEventFacts(kind, event, ReceivedAt);
  const std::int64_t firstDay = *server::ParseDay("0001-01-01"), lastDay = *server::ParseDay("9999-12-31");
  Require(facts.day == ReceivedAt / 86400 || (facts.day >= firstDay && facts.day <= lastDay),
          "the day is the receipt's or a real one");
  Require(!facts.amount || (*facts.amount >= -MaxAmount && *facts.amount <= MaxAmount), "amounts keep to their bound");
  return 0;
}
