#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  std::uint64_t index = 0;
  LogLevel level = LogLevel::Info;
  std::string text;
};

// The last `capacity` log lines. Indices keep counting when old lines drop out, so a reader that
// remembers the next index never sees a line twice.
class LogRing {
 public:
  explicit LogRing(std::size_t capacity);

  std::uint64_t Append(LogLevel level, std::string text);  // returns the line's index
  std::vector<LogLine> Lines(std::uint64_t since = 0) const;
  bool Contains(std::string_view text, std::uint64_t since = 0) const;
  std::uint64_t NextIndex() const;

 private:
  // First retained line with an index at or after `since`.
  std::deque<LogLine>::const_iterator From(std::uint64_t since) const;

  mutable std::mutex _mutex;
  std::deque<LogLine> _lines;
  std::size_t _capacity;
  std::uint64_t _next = 0;
};

}  // namespace engine
