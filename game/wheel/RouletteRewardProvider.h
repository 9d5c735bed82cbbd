#pragma once
// The first-in first-out queue of granted wheel prizes waiting to be presented.

#include <deque>
#include <optional>

#include "game/wheel/RouletteRewardQueueData.h"

class RouletteRewardProvider {
 public:
  void Enqueue(const RouletteRewardQueueData& data) { _queue.push_back(data); }
  std::optional<RouletteRewardQueueData> Peek() const;
  std::optional<RouletteRewardQueueData> Dequeue();
  int GetRewardQueueCount() const { return static_cast<int>(_queue.size()); }

 private:
  std::deque<RouletteRewardQueueData> _queue;
};
