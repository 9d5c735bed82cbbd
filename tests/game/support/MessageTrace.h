#pragma once
// A readable timeline of a boot: the start-up messages as they are published, with the developer
// log lines written in between, in the exact order they happened. Tests look for the key lines in
// order with IsSubsequence.
//
//   MessageTrace trace(bus);
//   ... boot ...
//   EXPECT_TRUE(IsSubsequence(trace.Lines(), {"DateTimeLoaderMessage true", "log: LoadScreens ended"}));

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bus/Bus.h"

class MessageTrace {
 public:
  explicit MessageTrace(engine::Bus& bus);
  MessageTrace(const MessageTrace&) = delete;
  MessageTrace& operator=(const MessageTrace&) = delete;

  // Everything so far: messages by name and fields, log lines as "log: <text>".
  const std::vector<std::string>& Lines();
  bool Contains(std::string_view line);
  int Count(std::string_view line);

 private:
  void Record(std::string line);
  void TakeLogLines();

  std::vector<std::string> _lines;
  std::uint64_t _nextLogLine;
  engine::DisposableBag _subscriptions;
};

// Whether `wanted` appear in `lines` in this order (with anything in between).
bool IsSubsequence(const std::vector<std::string>& lines, const std::vector<std::string>& wanted);
