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

  // The entry for `key` (null when there is none), kept for this frame.
  typename Handle::pointer Find(const Key& key) {
    const auto found = _entries.find(key);
    if (found == _entries.end()) return nullptr;
    found->second.lastUsed = _frame;
    return found->second.handle.get();
  }

  // Makes `handle` the entry for `key`, in place of any there was.
  void Put(const Key& key, Handle handle) { _entries.insert_or_assign(key, Entry{std::move(handle), _frame}); }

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
