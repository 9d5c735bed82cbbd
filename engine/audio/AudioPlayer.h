#pragma once
// Plays clips, several at once. The player knows nothing of music or effects: a background track
// is a looping clip, and its volume and switch are the game's business.

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

// Names one playback started by Play. The default (invalid) handle is what a failed Play returns;
// every call taking it does nothing, and a handle never names a later playback.
struct AudioHandle {
  std::uint64_t id = 0;

  bool IsValid() const { return id != 0; }
  friend bool operator==(AudioHandle, AudioHandle) = default;
};

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;

  // Starts the clip from its beginning. volume is 0..1 (clamped); pitch 1 is the clip as recorded,
  // 2 an octave up and twice as fast. A clip that cannot be loaded is logged and plays nothing.
  virtual AudioHandle Play(const AudioClip& clip, float volume, bool loop, float pitch) = 0;
  virtual void Stop(AudioHandle handle) = 0;
  virtual void StopAll() = 0;
  virtual void SetVolume(AudioHandle handle, float volume) = 0;
  // True from Play until the clip ends (never, when looping) or is stopped.
  virtual bool IsPlaying(AudioHandle handle) const = 0;
};

}  // namespace engine
