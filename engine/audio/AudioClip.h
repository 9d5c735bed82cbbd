#pragma once
// A sound by its path under the content folder ("Sounds/ButtonClick.wav"). The player loads and
// caches the samples the first time the clip is played.

#include <string>

namespace engine {

struct AudioClip {
  std::string path;

  bool IsEmpty() const { return path.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace engine
