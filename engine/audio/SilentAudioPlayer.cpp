/*
 * Keeps two records: the list of calls, which only grows, and a map of the clips now playing, from
 * which IsPlaying answers.
 */
#include "engine/audio/SilentAudioPlayer.h"

namespace engine {

AudioHandle SilentAudioPlayer::Play(const AudioClip& clip, float volume, bool loop, float pitch) {
  const AudioHandle handle{++_lastId};
  _playing[handle.id] = clip;
  _played.push_back({.kind = AudioCall::Kind::Play,
                     .handle = handle,
                     .clip = clip,
                     .volume = volume,
                     .loop = loop,
                     .pitch = pitch});
  return handle;
}

// The clip is looked up before the erase, which would lose it. An unknown handle is recorded too,
// with an empty clip.
void SilentAudioPlayer::Stop(AudioHandle handle) {
  _played.push_back({.kind = AudioCall::Kind::Stop, .handle = handle, .clip = ClipOf(handle)});
  _playing.erase(handle.id);
}

// One entry stands for the whole call, however many clips were playing.
void SilentAudioPlayer::StopAll() {
  _played.push_back({.kind = AudioCall::Kind::StopAll});
  _playing.clear();
}

// The volume is recorded as given, without clamping.
void SilentAudioPlayer::SetVolume(AudioHandle handle, float volume) {
  _played.push_back(
      {.kind = AudioCall::Kind::SetVolume, .handle = handle, .clip = ClipOf(handle), .volume = volume});
}

bool SilentAudioPlayer::IsPlaying(AudioHandle handle) const { return _playing.contains(handle.id); }

AudioClip SilentAudioPlayer::ClipOf(AudioHandle handle) const {
  const auto found = _playing.find(handle.id);
  return found == _playing.end() ? AudioClip{} : found->second;
}

}  // namespace engine
