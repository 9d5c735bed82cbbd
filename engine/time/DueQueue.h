#pragma once
// The frame loop's queue of things due at a time (timers, sleeping routines), earliest first and,
// at the same time, in the order they were scheduled.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine::detail {

template <class Item>
class DueQueue {
 public:
  struct Entry {
    double due;
    std::uint64_t seq;  // scheduling order; also tells what was scheduled during this frame
    Item item;
  };

  void Push(double due, std::uint64_t seq, Item item) {
    entries_.push_back({due, seq, std::move(item)});
    std::push_heap(entries_.begin(), entries_.end(), Later);
  }

  // Hands every entry due by `now` and scheduled before `seqLimit` to `visit`, in order. `visit`
  // may push; what it pushes is handed out too when due and old enough (an interval catching up).
  template <class Visit>
  void Drain(double now, std::uint64_t seqLimit, Visit&& visit) {
    std::vector<Entry> tooNew;
    while (!entries_.empty() && entries_.front().due <= now) {
      Entry entry = Pop();
      if (entry.seq >= seqLimit) {
        tooNew.push_back(std::move(entry));
      } else {
        visit(entry);
      }
    }
    for (Entry& entry : tooNew) Push(entry.due, entry.seq, std::move(entry.item));
  }

  // The earliest due time of an entry that `isLive` accepts; dead entries on the way are dropped.
  template <class IsLive>
  std::optional<double> NextDue(IsLive&& isLive) {
    while (!entries_.empty() && !isLive(entries_.front().item)) Pop();
    if (entries_.empty()) return std::nullopt;
    return entries_.front().due;
  }

  std::vector<Entry> TakeAll() { return std::exchange(entries_, {}); }

 private:
  static bool Later(const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due > b.due : a.seq > b.seq;
  }

  Entry Pop() {
    std::pop_heap(entries_.begin(), entries_.end(), Later);
    Entry entry = std::move(entries_.back());
    entries_.pop_back();
    return entry;
  }

  std::vector<Entry> entries_;  // a min-heap on (due, seq)
};

}  // namespace engine::detail
