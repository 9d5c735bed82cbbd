/*
 * Turns bus messages into playback: the play handlers go through PlayMusic or PlaySounds, which
 * check the matching switch, and then Play finds the entry and restarts it. The handle kept in
 * each entry's `playing` is what lets Play and StopSound end an earlier playback. Construct must
 * run before anything is played, since it stores the provider that holds the switches. The reader
 * at the end builds the entry list and rejects values that playback could not use.
 */
#include "game/screens/AudioController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/screens/ScreenMessages.h"
#include "game/core/SettingsObject.h"
#include "game/core/StartupMessages.h"

AudioController::AudioController(engine::Bus& bus, engine::AudioPlayer& player, std::vector<Sound> sounds)
    : sounds(std::move(sounds)), _bus(bus), _player(player) {}

void AudioController::Construct(AudioDataProvider& audioDataProvider) {
  _audioDataProvider = &audioDataProvider;
  _subscriptions += _bus.Subscribe<AudioPlayMessage>([this](const AudioPlayMessage& m) {
    if (m.soundType == SoundType::BackgroundMusic) {
      PlayMusic(m.soundType);
    } else {
      PlaySounds(m.soundType);
    }
  });
  _subscriptions += _bus.Subscribe<AudioStopMessage>([this](const AudioStopMessage& m) { StopSound(m.soundType); });
  _subscriptions +=
      _bus.Subscribe<ButtonClickedMessage>([this](const ButtonClickedMessage&) { PlaySounds(SoundType::ButtonClick); });
  _subscriptions += _bus.Subscribe<MusicButtonMessage>([this](const MusicButtonMessage&) {
    // Reads the switch as it stands now, so the new value must be stored before this message is
    // published. Switching on starts the music from its beginning.
    if (_audioDataProvider->GetMusicStatus() != 0) {
      PlayMusic(SoundType::BackgroundMusic);
    } else {
      StopSound(SoundType::BackgroundMusic);
    }
  });
  _subscriptions += _bus.Subscribe<LoadMainSceneMessage>(
      [this](const LoadMainSceneMessage&) { PlayMusic(SoundType::BackgroundMusic); });
}

void AudioController::PlaySounds(SoundType type) {
  // Checked only when a sound starts; a sound already playing runs on after the switch goes off.
  if (_audioDataProvider->GetSoundsStatus() != 0) Play(type);
}

void AudioController::PlayMusic(SoundType type) {
  if (_audioDataProvider->GetMusicStatus() != 0) Play(type);
}

void AudioController::StopSound(SoundType type) {
  Sound* sound = Find(type);
  if (sound != nullptr && _player.IsPlaying(sound->playing)) _player.Stop(sound->playing);
}

AudioController::Sound* AudioController::Find(SoundType type) {
  // With duplicate types the first entry wins. The returned pointer leads into `sounds`, so it
  // must not be kept across a change to that vector.
  const auto found = std::ranges::find(sounds, type, &Sound::type);
  return found == sounds.end() ? nullptr : &*found;
}

void AudioController::Play(SoundType type) {
  Sound* sound = Find(type);
  if (sound == nullptr) return;
  const float group = type == SoundType::BackgroundMusic ? musicVolume : sfxVolume;
  // From the beginning, also when it is still playing.
  if (_player.IsPlaying(sound->playing)) _player.Stop(sound->playing);
  // The three volumes multiply: 0.8 master, 0.5 group and 0.5 entry give 0.2. The product is taken
  // here once, so changing a volume field takes effect at the next Play.
  sound->playing = _player.Play(sound->clip, masterVolume * group * sound->volume, sound->loop, Pitch(*sound));
}

float AudioController::Pitch(const Sound& sound) {
  if (!sound.randomPitch) return 1;
  // A list made in code may have its ends swapped; a distribution must not.
  const auto [low, high] = std::minmax(sound.minPitch, sound.maxPitch);
  // Ends of 1.05 and 0.95 arrive here as low 0.95 and high 1.05; equal ends give that one pitch.
  return std::uniform_real_distribution<float>(low, high)(_random);
}

namespace {

AudioController::Sound ReadSound(const SettingsObject& from, const std::filesystem::path& contentDir) {
  AudioController::Sound sound{
      .type = from.Get<SoundType>("type"),
      .clip = {from.Get<std::string>("clip")},
      .volume = from.Get<float>("volume"),
      .loop = from.Get<bool>("loop"),
      .randomPitch = from.Get<bool>("randomPitch"),
      .minPitch = from.Get<float>("minPitch"),
      .maxPitch = from.Get<float>("maxPitch"),
  };
  // Checked while reading, so a missing clip fails at loading and not at the first attempt to play
  // it.
  if (!std::filesystem::is_regular_file(contentDir / sound.clip.path)) {
    from.Fail("clip", "no such file '" + sound.clip.path + "'");
  }
  if (sound.volume < 0 || sound.volume > 1) from.Fail("volume", "must be within 0..1");
  if (sound.minPitch <= 0) from.Fail("minPitch", "must be positive");
  if (sound.maxPitch < sound.minPitch) from.Fail("maxPitch", "must not be below minPitch");
  return sound;
}

}  // namespace

std::vector<AudioController::Sound> ReadAudioControllerSounds(const std::filesystem::path& contentDir) {
  return ReadSettingsFile(contentDir / "Settings" / "AudioController.json", [&](const SettingsObject& from) {
    return from.GetArray("sounds", [&](const SettingsObject& entry) { return ReadSound(entry, contentDir); });
  });
}
