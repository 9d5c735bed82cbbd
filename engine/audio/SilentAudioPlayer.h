#pragma once
// The player of headless runs and tests: plays nothing and records every call in order.

#include <map>
#include <vector>

#include "engine/audio/AudioPlayer.h"

namespace engine {

struct AudioCall {
  enum class Kind { Play, Stop, StopAll, SetVolume };

  Kind kind = Kind::Play;
  AudioHandle handle{};  // the playback concerned; none for StopAll
  AudioClip clip{};      // the clip played, or the clip of the handle stopped or changed
  float volume = 0;      // Play and SetVolume
  bool loop = false;     // Play
  float pitch = 1;       // Play

  friend bool operator==(const AudioCall&, const AudioCall&) = default;
};

class SilentAudioPlayer final : public AudioPlayer {
 public:
  AudioHandle Play(const AudioClip& clip, float volume, bool loop, float pitch) override;
  void Stop(AudioHandle handle) override;
  void StopAll() override;
  void SetVolume(AudioHandle handle, float volume) override;
  // Without time, nothing ends by itself: a clip plays until it is stopped.
  bool IsPlaying(AudioHandle handle) const override;

  const std::vector<AudioCall>& Played() const { return _played; }

 private:
  AudioClip ClipOf(AudioHandle handle) const;

  std::vector<AudioCall> _played;
  std::map<std::uint64_t, AudioClip> _playing;  // by handle id
  std::uint64_t _lastId = 0;
};

}  // namespace engine
