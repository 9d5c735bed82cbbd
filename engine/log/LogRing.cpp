/*
 * Keeps recent lines in a mutex-guarded deque with consecutive indices, so a line's position
 * follows from _next and the size without a search.
 */
#include "engine/log/LogRing.h"

#include <algorithm>

namespace engine {

// At least 1, since with 0 Append would pop from an empty deque.
LogRing::LogRing(std::size_t capacity) : _capacity(std::max<std::size_t>(capacity, 1)) {}

std::uint64_t LogRing::Append(LogLevel level, std::string text) {
  const std::lock_guard lock(_mutex);
  if (_lines.size() == _capacity) _lines.pop_front();
  _lines.push_back({_next, level, std::move(text)});
  return _next++;
}

// The caller holds _mutex. With _next 12 and 10 lines kept, first is 2: since 5 skips 3 lines, 0
// skips none, 99 gives the end.
std::deque<LogLine>::const_iterator LogRing::From(std::uint64_t since) const {
  const std::uint64_t first = _next - _lines.size();
  return _lines.begin() + static_cast<std::ptrdiff_t>(std::clamp(since, first, _next) - first);
}

std::vector<LogLine> LogRing::Lines(std::uint64_t since) const {
  const std::lock_guard lock(_mutex);
  return {From(since), _lines.end()};
}

bool LogRing::Contains(std::string_view text, std::uint64_t since) const {
  const std::lock_guard lock(_mutex);
  return std::any_of(From(since), _lines.end(),
                     [text](const LogLine& line) { return line.text.find(text) != std::string::npos; });
}

std::uint64_t LogRing::NextIndex() const {
  const std::lock_guard lock(_mutex);
  return _next;
}

}  // namespace engine
