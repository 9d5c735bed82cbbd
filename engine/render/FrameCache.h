#pragma once
// Textures and fonts made on first use and dropped once no frame has used them for a while, so
// changing texts (a typewriter reveal, a countdown) or animated sizes cannot grow memory for ever.

#include <cstdint>
#include <map>
#include <utility>

namespace engine {

template <typename Key, typename Handle>
class FrameCache {
 public:
  static constexpr std::uint64_t KeepFrames = 120;

  // The entry for `key`, made by `make` on a miss (a null handle is kept too, so a failure is not
  // retried every frame).
  template <typename Make>
  typename Handle::pointer Get(const Key& key, Make&& make) {
    auto found = _entries.find(key);
    if (found == _entries.end()) found = _entries.emplace(key, Entry{make(), _frame}).first;
    found->second.lastUsed = _frame;
    return found->second.handle.get();
  }

  void EndFrame() {
    std::erase_if(_entries, [this](const auto& entry) { return _frame - entry.second.lastUsed >= KeepFrames; });
    ++_frame;
  }

 private:
  struct Entry {
    Handle handle;
    std::uint64_t lastUsed = 0;
  };

  std::map<Key, Entry> _entries;
  std::uint64_t _frame = 0;
};

}  // namespace engine
