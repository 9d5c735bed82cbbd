/*
 * Both reads test for an empty queue first, because front() on an empty deque is undefined; they
 * return nullopt instead.
 */
#include "game/wheel/RouletteRewardProvider.h"

std::optional<RouletteRewardQueueData> RouletteRewardProvider::Peek() const {
  if (_queue.empty()) return std::nullopt;
  return _queue.front();
}

std::optional<RouletteRewardQueueData> RouletteRewardProvider::Dequeue() {
  if (_queue.empty()) return std::nullopt;
  RouletteRewardQueueData front = _queue.front();
  _queue.pop_front();
  return front;
}
