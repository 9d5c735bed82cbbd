#pragma once
// Plays clips through SDL_mixer: WAV (and OGG, when SDL_mixer has its decoder), decoded once and
// cached by path. SDL_mixer cannot shift pitch, so a pitch other than 1 plays a copy of the clip
// resampled once per (clip, pitch), the pitch clamped to 0.25..4 and rounded to hundredths to
// bound the copies.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioPlayer.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioPlayer final : public AudioPlayer {
 public:
  static constexpr int Channels = 16;  // clips playing at once

  // Opens the audio device, or SDL's "dummy" driver when there is none (no sound card, no sound
  // server), with one warning. Nullptr with one warning when even that fails, or when another
  // mixer player is open: the device and its channels are one per process.
  static std::unique_ptr<MixerAudioPlayer> Open(std::filesystem::path contentDir);

  MixerAudioPlayer(const MixerAudioPlayer&) = delete;
  MixerAudioPlayer& operator=(const MixerAudioPlayer&) = delete;
  ~MixerAudioPlayer() override;

  AudioHandle Play(const AudioClip& clip, float volume, bool loop, float pitch) override;
  void Stop(AudioHandle handle) override;
  void StopAll() override;
  void SetVolume(AudioHandle handle, float volume) override;
  bool IsPlaying(AudioHandle handle) const override;

 private:
  struct Sound;
  using SoundKey = std::pair<std::string, int>;  // path, pitch in hundredths

  MixerAudioPlayer(std::filesystem::path contentDir, int outputChannels);

  Mix_Chunk* Chunk(const std::string& path, int pitchStep);
  std::unique_ptr<Sound> Load(const std::string& path) const;
  std::unique_ptr<Sound> Resample(const Mix_Chunk& original, int pitchStep) const;
  int ChannelOf(AudioHandle handle) const;

  std::filesystem::path _contentDir;
  int _outputChannels;                                 // interleaved samples per frame on the device
  std::map<SoundKey, std::unique_ptr<Sound>> _sounds;  // nullptr: failed to load, already logged
  std::vector<AudioHandle> _owners;                    // per mixer channel, the playback it was last given
  std::uint64_t _lastId = 0;
};

// The mixer player when the audio opens at all, else the silent one: the game always has a player.
std::unique_ptr<AudioPlayer> OpenAudioPlayer(const std::filesystem::path& contentDir);

}  // namespace engine
