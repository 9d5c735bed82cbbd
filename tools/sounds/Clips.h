#pragma once
// The game's sounds: one clip per SoundType member, named after it, plus the lucky wheel's tick.

#include <cstdint>
#include <string>
#include <vector>

namespace sounds {

struct Clip {
  std::string name;  // the file is Sounds/<name>.wav
  bool loops = false;
  std::vector<std::int16_t> pcm;  // mono, SampleRate
};

std::vector<Clip> MakeClips();

}  // namespace sounds
