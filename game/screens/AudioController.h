#pragma once
// Plays the game's sounds and its background music, honouring the two switches of the save: the
// music from the start of the game proper, the click for every scalable button, and whatever
// AudioPlayMessage asks for. Each entry of `sounds` is one clip with its own playback: playing a
// type starts its first entry from the beginning, cutting that entry's previous playback short.
// It lives for the whole process, across scene changes.
//
//   AudioController audio(bus, player, ReadAudioControllerSounds(contentDir));
//   registry.Inject(audio, &AudioController::Construct);

#include <filesystem>
#include <random>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/bus/Bus.h"
#include "game/screens/AudioDataProvider.h"
#include "game/screens/SoundType.h"

class AudioController {
 public:
  struct Sound {
    SoundType type = SoundType::BackgroundMusic;
    engine::AudioClip clip{};
    float volume = 1;
    bool loop = false;
    bool randomPitch = false;
    float minPitch = 0.95f;
    float maxPitch = 1.05f;
    engine::AudioHandle playing{};  // the entry's latest playback
  };

  AudioController(engine::Bus& bus, engine::AudioPlayer& player, std::vector<Sound> sounds);
  AudioController(const AudioController&) = delete;
  AudioController& operator=(const AudioController&) = delete;

  // Listens for the messages that play and stop sounds from now on.
  void Construct(AudioDataProvider& audioDataProvider);

  // The type's sound when the sounds switch is on.
  void PlaySounds(SoundType type);
  // The type's sound when the music switch is on.
  void PlayMusic(SoundType type);
  // Stops the type's first entry if it is playing.
  void StopSound(SoundType type);

  // Random pitches repeat for the same seed.
  void SeedRandomPitch(std::mt19937::result_type seed) { _random.seed(seed); }

  std::vector<Sound> sounds;
  float masterVolume = 1;
  float musicVolume = 1;  // BackgroundMusic
  float sfxVolume = 1;    // every other type

 private:
  Sound* Find(SoundType type);
  void Play(SoundType type);
  float Pitch(const Sound& sound);

  engine::Bus& _bus;
  engine::AudioPlayer& _player;
  AudioDataProvider* _audioDataProvider = nullptr;
  std::mt19937 _random{std::random_device{}()};
  engine::DisposableBag _subscriptions;
};

// The authored list, Settings/AudioController.json under `contentDir`:
//   {"sounds": [{"type": "ButtonClick", "clip": "Sounds/ButtonClick.wav", "volume": 1, "loop": false,
//                "randomPitch": true, "minPitch": 0.95, "maxPitch": 1.05}, ...]}
// Every field is required; each clip must be a file under `contentDir`, each volume within 0..1,
// and the pitches positive with minPitch at most maxPitch. Anything else throws engine::DataError
// naming the file and the field.
std::vector<AudioController::Sound> ReadAudioControllerSounds(const std::filesystem::path& contentDir);
